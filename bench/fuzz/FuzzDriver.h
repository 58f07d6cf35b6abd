#pragma once
// What the damaged-input driver's readers share: the reader table's entries and the driver's
// own working folder, the one folder that a reader may write in.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

// A reader takes one variant and returns an empty text when it kept its promises, or what it
// broke.
using Reader = std::function<std::string(const std::string& bytes, size_t variant)>;
// Turns a corpus file into the reader's input; an empty result drops the file.
using Prepare = std::function<std::string(const std::string& file)>;

struct ReaderEntry {
    const char* name;
    Reader read;
    Prepare prepare;
};

// The driver's own folder under the temporary folder, and in it the working folder, made on
// first use; the process takes the working folder as its temporary folder.
const std::wstring& DriverFolder();
const std::wstring& WorkFolder();
void WriteAll(const std::wstring& path, const std::string& bytes);
std::string ReadAll(const std::wstring& path);
bool Exists(const std::wstring& path);

// The readers of descriptions, online answers, clipboard blocks, drops, registry values and
// thumbnail-cache files (FuzzReaders.cpp).
std::vector<ReaderEntry> MoreReaders();
// Called once the last variant ran: what those readers left outside the working folder.
void CleanUpMoreReaders();

} // namespace fuzz
