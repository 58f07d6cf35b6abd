#pragma once
// CLumivoToolsApp: the editor program's application object. It owns what every mode frame reads
// (frame pointers, the command line, the capture settings, the skin), starts the program on its
// start page or on the mode a switch names, and answers the program-wide commands (about box,
// help, home page, bug report, language, skins).
#include <memory>
#include <string>
#include <vector>
#include "SkinUI.h"
#include "KQCmdUI.h"
#include "ModeApp.h"
#include "StartupTables.h"
#include "ZVImage.h"
#include "ZVQuery.h"

class CMainFrame;
class CMainFramePage;
class CMainFrameCosmet;
class CMainFrameEffect;
class CMainFrameCombine;
class CMainFrameSplit;
class CMainFrameStartPage;
class CScreenCaptureFrame;

// The capture settings, profile section "Capture".
struct CaptureSettings {
    DWORD Hotkey = kDefaultCaptureHotkey;
    DWORD SaveHotkey = kDefaultSaveCaptureHotkey;
    bool AutoSave = true;
    CString SaveFolder;   // empty: the default folder
    // The folder captures are saved in: SaveFolder, or the default one when it was emptied.
    CString Folder() const;
};
// My Pictures + "\Lumivo Capture", made when missing.
CString DefaultCaptureFolder();

// Addresses the program opens; each is a setting (section "Links") with a default.
enum class LinkKind { HomePage, HelpEnglish, HelpChinese, BugReport, MakerSite };
CString GetLinkAddress(LinkKind kind);

class CPictureReadAhead;

class CLumivoToolsApp : public CBCGPWinApp, public IModeApp {
public:
    CLumivoToolsApp();
    ~CLumivoToolsApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The end-of-session routine (and the main window's close): asks about each picture with
    // unsaved changes and the unsaved work of the open mode frames (Yes, No, Cancel, as closing
    // does); FALSE when the user kept it.
    BOOL SaveAllModified() override;
    // The questions of SaveAllModified for every open frame but except (the one whose close
    // asked about its own already); false when the user kept something.
    bool AskAboutUnsavedWork(const CWnd* except) override;
    BOOL LoadState(CFrameWnd*, LPCTSTR = nullptr) override { return TRUE; }
    BOOL SaveState(CFrameWnd*, LPCTSTR = nullptr) override { return TRUE; }

    // Mode openers. A mode whose frame is not part of this build says so at the cursor.
    void ShowEditorFrame();
    void ShowPagesFrame();
    void ShowCosmetFrame();
    void ShowEffectFrame();
    void ShowSplitFrame();
    void ShowCropFrame();
    void ShowCombineFrame();
    void ShowScreenCapture(bool saveDirectly = false);
    void OpenMode(StartMode mode);
    // Opens (or raises) the page maker on the layout written at the path (a template when it
    // lies in a "Template" folder, else a scene) in place of a random one.
    void OpenPageMakerOnLayout(const wchar_t* templatePath);
    // The pictures the command line named, handed once: the frame that takes them opens them
    // under the command line's code, and every frame opened later opens none (a later editor
    // tab, or cosmetics saving over the file, would treat the user's photo as new work).
    std::vector<std::wstring> TakeCommandLineFiles() override;
    int CommandLineFileCount() const override { return int(m_cmdInfo.m_fileList.GetCount()); }
    // The reading of the splitter's or the cropper's picture that the command line started
    // before the program's own start; null when none was started or it was taken.
    std::unique_ptr<CPictureReadAhead> TakeEarlyRead();
    // The open frame of a mode as a target for pictures; null while it is closed (and for the
    // modes not part of this build).
    IModeTarget* GetModeTarget(ModeKind kind) override;
    // Opens or raises the mode's frame by its opener; its target, or null when it did not open.
    virtual IModeTarget* OpenModeTarget(ModeKind kind);
    // Opens or raises a mode for work of its own (a start page tile): a mode whose picture is
    // out with another mode, to come back in place of what it shows, is not raised, and says so.
    IModeTarget* OpenModeForWork(ModeKind kind);
    // The opening step of the one route from a frame of kind from to the frame of kind to (the
    // pieces' route as it stands, a picture's within HandOver). An open target agrees first (it
    // may ask about the work the picture replaces, or refuse while its own picture is out); then
    // the giver hides and the target opens or comes up with the
    // transition's code: as its opener when it opens for the picture, as the picture's giver when
    // it was open already and the transition takes the picture back (its own opener stays); a
    // transition with no code writes none. Null when the target refused or did not open: the
    // giver is shown again.
    IModeTarget* OpenForHandOver(ModeKind from, ModeKind to, CWnd* giver) override;
    // A picture by that route: the target takes it as its giver's work only when the code just
    // written takes it back (a capture writes none: its picture is new work wherever it goes);
    // when the target takes nothing, the giver that hid for it is the frame in front again.
    bool HandOver(ModeKind from, ModeKind to, CWnd* giver, const CZVImage* picture) override;
    bool HandOverBringsPicture() const override { return m_handOverPicture; }
    // Whether the frame of kind is being opened or raised by HandOver for a picture that follows:
    // it then awaits it (IModeTarget::AwaitHandedPicture) before it shows.
    bool OpensForHandedPicture(ModeKind kind) const { return m_handOverOpening == kind && m_handOverPicture; }
    // Whether the frame of kind has handed its picture to an open frame that gives it back.
    bool WaitsForPicture(ModeKind kind) override;

    bool CreateStartPage();
    void LoadSettings();
    void InitResources();
    void LoadCaptureSettings();
    void SaveCaptureSettings();
    // Applies and stores a skin; the current one changes nothing.
    void SetSkin(unsigned skin);
    // Opens a web page or mail link with the program the system has for it; when nothing takes
    // it the user is told, with the address shown and put on the clipboard on request.
    void OpenLink(const wchar_t* address);
    void ShowNotifyAtCursor(const wchar_t* text) override;
    void NotifyOtherWindowsAtExit();
    // Ends the program the way every exit does: each open mode frame gets WM_CLOSE first (and asks
    // about unsaved work as on its own close); one that stays open cancels the quit. True when
    // the program is ending.
    bool QuitProgram();
    // The top-level frames of this thread other than the start page (open mode frames).
    std::vector<CFrameWnd*> GetModeFrames() const;
    // The one frame that answers the end of the session for the whole program.
    CWnd* SessionAsker() const override;
    // IModeApp: the start page and the Open dialogs' folder.
    CBCGPFrameWnd* StartPage() const override;
    void BringBackStartPage() override;
    CString& PictureFolder() override { return m_strCurrentDirectory; }
    void RefreshStartPageSkin() override;
    HICON AppIcon() const override { return m_hAppIcon; }
    // Forgets the frame; the page maker's closing also lets the next one start on a random
    // layout again.
    void FrameClosed(ModeKind kind, CWnd* frame) override;
    int UiFontHeight() const override { return m_nUiFontHeight; }
    const CZVImage& SampleImage() const override { return m_sampleImage; }
    // IModeApp: the screen capture.
    CWnd* RunningCapture() const override;
    CString CaptureFolder() const override { return m_capture.Folder(); }
    bool CaptureAutoSave() const override { return m_capture.AutoSave; }
    void SetCaptureHotKeys(bool on) override;
    bool StartPageShownBeforeCapture() const override;

    CImageList m_imageList;
    CZVImage m_sampleImage;
    CBCGPToolBarImages m_toolbarImages;
    bool m_bAnotherInstance = false;
    HANDLE m_hMutex = nullptr;
    HICON m_hAppIcon = nullptr;
    UINT m_cfImage = 0;
    CString m_strCurrentDirectory;
    LOGFONTW m_defaultFont = {};
    CKQCmdUI m_cmdInfo;
    CZVQuery m_query;
    bool m_bAutoStart = true;
    CaptureSettings m_capture;
    bool m_bPageFlag = true;
    bool m_bDirectMode = false;

    CMainFrame* m_pEditorFrame = nullptr;
    CMainFramePage* m_pPageFrame = nullptr;
    CMainFrameCosmet* m_pCosmetFrame = nullptr;
    CMainFrameEffect* m_pEffectFrame = nullptr;
    CMainFrameCombine* m_pCombineFrame = nullptr;
    CMainFrameSplit* m_pSplitFrame = nullptr;
    CMainFrameStartPage* m_pStartPage = nullptr;
    CScreenCaptureFrame* m_pCaptureFrame = nullptr;

    unsigned int m_nSkin = static_cast<unsigned int>(-1);
    HMENU m_hMainMenu = nullptr;
    HACCEL m_hAccel = nullptr;
    int m_nUiFontHeight = 12;

    // A test program's application: its own profile name, no "LumivoTools" mutex, and no
    // start-up (the tests make what they drive).
    explicit CLumivoToolsApp(LPCTSTR testAppName);
    // The start page's and the modes' pop-up menus, by name and id.
    void RegisterContextMenus();
    // Every open frame's texts in the language in effect.
    void UpdateTexts();

protected:
    afx_msg void OnHomePage();
    afx_msg void OnAppAbout();
    afx_msg void OnHelp();
    afx_msg void OnChangeLanguage();
    afx_msg void OnBugReport();
    afx_msg void OnSkinWhite() { SetSkin(0); }
    afx_msg void OnSkinBlack() { SetSkin(1); }
    afx_msg void OnSkinPink() { SetSkin(2); }
    afx_msg void OnSkinYellow() { SetSkin(3); }
    afx_msg void OnSkinGreen() { SetSkin(4); }
    afx_msg void OnSkinBlue() { SetSkin(5); }
    afx_msg void OnSkinPurple() { SetSkin(6); }
    afx_msg void OnUpdateSkin(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::wstring> CommandLineFiles() const;
    // A list of pictures named on the command line that could not be read is told by name, once.
    void TellUnreadCommandList();

    bool m_bWinsock = false;
    std::unique_ptr<CPictureReadAhead> m_earlyRead;
    // The mode whose frame a hand-over is opening (Count: none).
    ModeKind m_handOverOpening = ModeKind::Count;
    // While HandOver opens its target: a picture follows, which the target's window may await.
    bool m_handOverPicture = false;
};

CLumivoToolsApp* GetLumivoToolsApp();
