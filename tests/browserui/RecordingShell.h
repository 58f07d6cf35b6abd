#pragma once
// The shell service of a test: programs started are recorded, not run; file operations go to
// the system.
#include <windows.h>
#include <string>
#include <vector>
#include "ShellService.h"

class RecordingShell : public zvui::ShellService {
public:
    RecordingShell() { m_before = zvui::SetShellService(this); }
    ~RecordingShell() override { zvui::SetShellService(m_before); }
    struct Start {
        std::wstring program, parameters;
    };
    std::vector<Start> starts;

    int FileOperation(SHFILEOPSTRUCTW& op) override { return ::SHFileOperationW(&op); }
    bool BrowseForFolder(HWND, const wchar_t*, UINT, const std::wstring&, std::wstring&) override { return false; }
    bool ConnectedState(DWORD&) override { return false; }
    win32::KernelHandle StartProgram(const wchar_t* program, const wchar_t* parameters, const wchar_t*, int) override
    {
        starts.push_back(Start{program ? program : L"", parameters ? parameters : L""});
        // A handle that is valid and already signalled: the start "worked".
        return win32::KernelHandle(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
    }

private:
    zvui::ShellService* m_before = nullptr;
};
