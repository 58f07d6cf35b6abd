#pragma once
// The stand-in mail library put in place as the mail program for as long as this object lives:
// what SendMail handed it is read back with Last(). The client before comes back at the end.
#include <windows.h>
#include <string>
#include "FakeMapi.h"
#include "MailClient.h"
#include "TestSupport.h"

class FakeMapiClient : public IMailClient {
public:
    FakeMapiClient() : m_library(::LoadLibraryW(Path().c_str()))
    {
        if (m_library)
            m_last = reinterpret_cast<FakeMapiLastCallFn>(reinterpret_cast<void*>(::GetProcAddress(m_library, "FakeMapiLastCall")));
        m_previous = SetMailClient(this);
    }
    ~FakeMapiClient() override
    {
        SetMailClient(m_previous);
        if (m_library)
            ::FreeLibrary(m_library);
    }
    FakeMapiClient(const FakeMapiClient&) = delete;
    FakeMapiClient& operator=(const FakeMapiClient&) = delete;

    HMODULE LoadMapi() override { return ::LoadLibraryW(Path().c_str()); }
    bool Loaded() const { return m_last != nullptr; }
    // The last message handed over (its count of calls included).
    const FakeMapiCall* Last() const { return m_last(); }

private:
    static std::wstring Path() { return testsupport::BinDir() + L"\\..\\tests\\FakeMapi.dll"; }
    HMODULE m_library;
    FakeMapiLastCallFn m_last = nullptr;
    IMailClient* m_previous = nullptr;
};
