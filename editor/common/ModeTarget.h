#pragma once
// IModeTarget: a mode frame as another mode sees it when a picture moves between them. The
// application gives the target of each kind while its frame is open (CLumivoToolsApp::
// GetModeTarget) and opens one on request (OpenModeTarget).
//
// A hand-over, from the frame that gives the picture away, always by the one route:
//   app->HandOver(mine, kind, giver, picture): an open target agrees first; the giver hides, the
//   target opens and gets the transition's code; the target takes the picture (TakeHandedOver
//   when it goes back by the code this hand-over wrote, TakeNewPicture when it wrote none), and
//   the giver comes back in front when the target took nothing. A target shows the loading state
//   from its first paint until the picture is in (AwaitHandedPicture, HandedPictureIn). Pieces go by
//   app->OpenForHandOver(mine, kind, giver), then IPiecesTarget::TakePieces.
// A hand-back, when that target closes: the opener's TakeHandedBack(picture), then ComeToFront().
#include <windows.h>
#include <vector>
#include "OpenerCodes.h"

class CZVImage;

class IModeTarget {
public:
    virtual ~IModeTarget() = default;
    // The transition that opened the frame; its close handler acts on it.
    virtual void SetOpenerCode(int32_t code) = 0;
    virtual int32_t GetOpenerCode() const = 0;
    // The transition of a picture handed to the frame while it was open already, under an opener
    // of its own: a frame that keeps the two apart gives that picture back to its giver when it
    // closes and then acts on its opener; one that does not takes the code as its opener.
    virtual void SetGiverCode(int32_t code) { SetOpenerCode(code); }
    // The code the frame's picture goes back by when it closes.
    virtual int32_t HandBackCode() const { return GetOpenerCode(); }
    // Whether the frame still holds the picture that goes back by that code: a window the user
    // closed took it along, and then nothing goes back and nobody waits for it.
    virtual bool HoldsPictureToGiveBack() const { return true; }
    // Asked of a frame open already before another mode's picture comes; false refuses it and
    // leaves the frame as it was. A frame may ask here about the work the picture would replace.
    // A frame whose own picture is out with another mode, to come back, is not asked: the
    // application refuses for it, with a message.
    virtual bool AcceptHandOver() { return true; }
    // A picture handed over by another mode, to work on as a new picture; null opens nothing.
    // False when the frame did not take it: the giver keeps it.
    virtual bool TakeHandedOver(const CZVImage* picture) = 0;
    // A picture from a hand-over that wrote no code it would go back by (a capture's): nothing
    // waits for it, so it is the frame's own new work, unsaved. By default as TakeHandedOver.
    virtual bool TakeNewPicture(const CZVImage* picture) { return TakeHandedOver(picture); }
    // The picture a mode this frame handed over to gives back, finished, in place of its own.
    virtual void TakeHandedBack(const CZVImage& picture) = 0;
    // Shown, redrawn and brought to the top.
    virtual void ComeToFront() = 0;
    // A picture another mode hands in is on its way: called before the frame shows or comes to
    // the front for it. From its next paint the frame shows the loading state where the picture
    // will be, never an empty frame nor the picture it showed before, until HandedPictureIn.
    virtual void AwaitHandedPicture() {}
    // The hand-over is over, the picture taken or refused: the frame shows what it holds.
    virtual void HandedPictureIn() {}
};

// A mode that takes a picture's pieces: the page maker and the combiner. The pieces come rows
// first; cell is their size, a grid of rows by columns. The pieces taken may be moved out of the
// list. False when it took none.
class IPiecesTarget {
public:
    virtual ~IPiecesTarget() = default;
    virtual bool TakePieces(std::vector<CZVImage>& pieces, int rows, int columns, SIZE cell) = 0;
};
