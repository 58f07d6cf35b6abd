#pragma once
// Data exchange of numbers and texts with edit boxes for DoDataExchange, like DDX_Text but
// quiet: a text that is not a number of the type fails the exchange (focus on the control)
// without a message box. The control's text is set only when it differs.
#include "AppFrame.h"
#include "ZVUILibDef.h"

ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, unsigned char& value);
ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, short& value);
ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, int& value);
ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, unsigned int& value);
ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, long& value);
ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, __int64& value);
ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, unsigned __int64& value);
ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, float& value);
ZVUILIB_API void KQ_DDX_Text(CDataExchange* pDX, int nIDC, double& value);

// Whether the exchange reads the text as a number: a whole one for the integer members.
ZVUILIB_API bool KQ_ReadsAsNumber(const wchar_t* text, bool whole);

// Names a box that holds no number of its kind: "The box "label" holds "text", which is not a
// number." (or "...not a whole number."), with the range a numeric edit takes, in a message box
// with the caption; the caret goes back into the box with its text selected.
ZVUILIB_API void SayBoxHoldsNoNumber(CWnd* dialog, CWnd* box, const CString& label, bool whole, const wchar_t* caption);
// UpdateData(TRUE) of dialog; when a box of KQ_DDX_Text could not be read, that box is named as
// SayBoxHoldsNoNumber does, by the text of the label before it (a box out of sight is not).
// False when the exchange failed.
ZVUILIB_API bool KQ_UpdateDataOrSay(CWnd* dialog, const wchar_t* caption);
