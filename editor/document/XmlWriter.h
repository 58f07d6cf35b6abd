#pragma once
// The serialiser of built XML trees: UTF-16 text with tab indentation, read back by XmlLoadFile.
#include <string>
#include "XmlDocument.h"

// Appends node and what is below it at depth tabs; a negative depth writes only the children.
void XmlWriteNode(const XmlNode* node, std::wstring& out, int depth);
// The text of the file: the byte-order mark, the header and the top-level nodes.
std::wstring XmlFileText(const XmlDocument* document);
// That text written to the file. False on any failure; the file then keeps its old content.
bool XmlSaveFile(XmlDocument* document, const wchar_t* path);
