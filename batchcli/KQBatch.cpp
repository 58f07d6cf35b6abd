// Console batch processor: KQBatch.exe CMD_STRING InFileName OutFileName ... /Switch1 /Switch2
// The browser starts it once per picture. It ends with 0 when the command completed and with 1
// otherwise; every failure prints a line "Error : ..." first, which the browser reports.
#include "KQBatch.h"
#include <clocale>
#include <cstdio>
#include "BatchCommands.h"
#include "TextLines.h"

namespace {

// "overwrite": not given, given ("/overwrite"), or turned off ("/overwrite-").
enum class Overwrite { Unsaid, Yes, No };
Overwrite g_overwrite = Overwrite::Unsaid;

bool OnOverwriteSwitch(const wchar_t*, const wchar_t* value)
{
    g_overwrite = (value && value[0] == L'-' && value[1] == 0) ? Overwrite::No : Overwrite::Yes;
    return true;
}

// An existing file other than the input is somebody's picture: it is replaced only when the
// line says so. Rewriting the input itself is what the browser asks for (it names the picture
// twice), so that needs no switch, but "/overwrite-" refuses it too.
bool MayWrite(const wchar_t* input, const wchar_t* output)
{
    if (::GetFileAttributesW(output) == INVALID_FILE_ATTRIBUTES)
        return true;
    const bool inPlace = IsSameFilePath(input, output);
    if (g_overwrite == Overwrite::Yes || (inPlace && g_overwrite == Overwrite::Unsaid))
        return true;
    printf("Error : The output file exists and was left as it is: %ls\n", output);
    return false;
}

const CMDLINE_SWITCH kSwitches[] = {
    {L"overwrite", CMD_SWITCH_CALLBACK, reinterpret_cast<void*>(&OnOverwriteSwitch), 0},
    {L"alpha", CMD_SWITCH_INT, &g_watermarkAlpha, 0},
    {nullptr, 0, nullptr, 0},
};

CKQBatch theApp;

} // namespace

int g_watermarkAlpha = 100;

CKQBatch::CKQBatch()
{
    AddSwitchTable(kSwitches);
}

bool CKQBatch::OnArguments(const wchar_t** argv, int argc)
{
    return Run(argv, argc);
}

bool CKQBatch::Run(const wchar_t** argv, int argc)
{
    if (argc == 0) {
        printf("Lumivo Shows Batch Command:\n");
        printf("KQBatch.exe CMD_STRING InFileName OutFileName .... /Switch1 /Switch2  \n");
        return false;
    }
    if (argc < 3) {
        printf("Error : Not enough parameters\n");
        return false;
    }
    const BATCH_COMMAND* command = FindBatchCommand(argv[0]);
    if (!command || !command->handler || command->handler == NoOpBatchCommand) {
        printf("Error : The command is not supported: %ls\n", argv[0]);
        return false;
    }
    if (!MayWrite(argv[1], argv[2]))
        return false;
    return command->handler(argv[1], argv[2], argv + 3, argc - 3, command->param);
}

ALT::TString<wchar_t, 0, 8> JoinArguments(const wchar_t* const* args, int count)
{
    ALT::TString<wchar_t, 0, 8> line(L"");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            line += L" ";
        const wchar_t* arg = args[i] ? args[i] : L"";
        if (arg[0] == L'-' || arg[0] == L'/') {
            line += arg;
        } else {
            line += L"\"";
            line += arg;
            line += L"\"";
        }
    }
    return line;
}

bool ParseAndRun(const wchar_t* const* args, int count)
{
    if (theApp.Parse(JoinArguments(args, count).GetString()))
        return true;
    // A refused switch: the parser says which.
    if (*theApp.GetError())
        printf("Error : %ls\n", theApp.GetError());
    return false;
}

int wmain(int argc, wchar_t** argv)
{
    // Paths are printed through the narrow runtime output, converted by this locale.
    _wsetlocale(LC_ALL, L"chs");
    return ParseAndRun(argv + 1, argc > 0 ? argc - 1 : 0) ? 0 : 1;
}
