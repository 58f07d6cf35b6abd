/*
 * Tests how CLayerDocument saves and reads projects. Projects are built in memory and saved with
 * SaveProject to a .kqd archive. They are then read back through LoadProjectArchive, or unpacked
 * with UnzipToFolder and read through LoadProject on their main.xml. WriteProjectXml writes
 * hand-made UTF-16 main.xml files beside a 40 x 20 Image0.webp to probe what the reader takes,
 * refuses and caps. PlaceCurrent and PicturePlace put layers at, and read them from, picture-pixel
 * places, so results compare across zooms. Other tests cover the exact bytes of main.xml, failed
 * saves, flattened export, slot templates read by PageTemplate and the path text of outlines.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "DocumentTestSupport.h"
#include "LayerDocument.h"
#include "PageTemplate.h"
#include "SameLayer.h"
#include "ProjectFile.h"
#include "TestSupport.h"
#include "XmlDocument.h"
#include "ZipArchive.h"

namespace projectfiletest {

using documenttest::Plain;
using documenttest::Quadrants;
using documenttest::SamePixels;
using testsupport::TempFolder;

// The view every document lays its canvas out in; each reading document gets it before loading, so
// screen places on both sides come from the same 800 x 600 area.
const RECT kView = {0, 0, 800, 600};

// A document whose background is a 200 x 120 picture, laid out at the zoom.
void StartDocument(CLayerDocument& doc, float zoom, long width = 200, long height = 120)
{
    // View and zoom go in before NewBlankDocument. PlaceCurrent and PicturePlace later convert
    // between picture pixels and screen places through canvasRect and this zoom.
    doc.viewRect = kView;
    doc.zoom = zoom;
    ASSERT_TRUE(doc.NewBlankDocument(RGBQUAD{0, 0, 0, 255}, width, height, 96, 255));
    // Both planes get the four-colour pattern, so a background that comes back from disk can be
    // matched pixel for pixel against Quadrants(width, height).
    doc.layers.GetLayer(0)->displayed = Quadrants(width, height);
    doc.layers.GetLayer(0)->source = Quadrants(width, height);
}

// Puts the current layer's unturned top left at (x, y) picture pixels.
void PlaceCurrent(CLayerDocument& doc, float x, float y)
{
    // Picture pixels become a screen place as canvasRect.left + x * zoom; at zoom 0.5 a place of
    // 30 lands 15 screen pixels right of the canvas edge. UpdateLayerOrigin is called after the
    // move, as the tests do after every change of place or turn.
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    layer->location = ZVPOINTF{doc.canvasRect.left + x * doc.zoom, doc.canvasRect.top + y * doc.zoom};
    doc.UpdateLayerOrigin(layer);
}

// Inverse of PlaceCurrent: a location 15 right of canvasRect.left at zoom 0.5 gives 30 picture
// pixels. This lets places stored at one zoom be compared with places read at another.
ZVPOINTF PicturePlace(CLayerDocument& doc, const CLayerInfo& layer)
{
    return ZVPOINTF{(layer.location.x - doc.canvasRect.left) / doc.zoom, (layer.location.y - doc.canvasRect.top) / doc.zoom};
}

// Unpacks the archive into folder\open and reads it into doc, as earlier builds opened projects.
BOOL OpenUnpacked(CLayerDocument& doc, const std::wstring& archive, const std::wstring& folder)
{
    // Unpacks into a subfolder named open and lets LoadProject read the main.xml there, giving the
    // folder-based result that LoadProjectArchive is compared against.
    const std::wstring open = folder + L"\\open";
    if (!UnzipToFolder(archive.c_str(), open.c_str()))
        return FALSE;
    return doc.LoadProject((open + L"\\main.xml").c_str());
}

// Takes the names by value and sorts the copy, so listings compare equal whatever order the file
// system returns them in.
std::vector<std::wstring> Sorted(std::vector<std::wstring> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Writes UTF-16 little-endian: the FF FE byte-order mark, then each wchar_t as its low byte and
// then its high byte, so L"A" becomes FF FE 41 00.
std::string Utf16(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    return bytes;
}

// Undoes Utf16: starts at byte 2 to skip the byte-order mark and joins each pair low byte first; a
// trailing odd byte is dropped because i + 1 must stay inside the string.
std::wstring FromUtf16(const std::string& bytes)
{
    std::wstring text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += wchar_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    return text;
}

// A main.xml of the layers' elements, in a folder that holds Image0.webp (40 x 20).
std::wstring WriteProjectXml(const TempFolder& folder, const std::wstring& layers,
                             const std::wstring& root = L"<KQEditor Version=\"1\">")
{
    // Every hand-made project gets the same 40 x 20 background picture, so a background width of
    // 40 shows the file was read rather than left over from before.
    CZVImage picture = Quadrants(40, 20);
    EXPECT_TRUE(picture.Save(folder.At(L"Image0.webp").c_str(), 0));
    // The caller's root supplies the opening element with its Version attribute, while the closing
    // </KQEditor> is fixed; the layers string goes between <Layers> and </Layers>.
    const std::wstring xml = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + root + L"<Layers>" + layers +
                             L"</Layers></KQEditor>\r\n";
    // Stored as UTF-16 with a byte-order mark, matching the encoding the header declares.
    EXPECT_TRUE(TempFolder::Put(folder.At(L"main.xml"), Utf16(xml)));
    return folder.At(L"main.xml");
}

// A background layer that points at the Image0.webp WriteProjectXml writes. Most hand-made files
// begin with it, since ReaderCases shows a project without a readable background is refused.
const wchar_t kBackground[] = L"<Layer Type=\"0\" Visible=\"true\" Alpha=\"255\" FileName=\"Image0.webp\" LayerName=\"Back\"/>";

// Moves each word-art field off its default, so a round trip shows any attribute dropped or
// altered. The text's quote, angle brackets and ampersand must survive xml escaping, and the
// shadow's X offset is negative.
CWordArtInfo EveryWordArtAttribute()
{
    CWordArtInfo art;
    art.SetText(L"Say \"hi\" <&> there");
    art.m_TextEffect = TE_DBL_OUTLINE;
    art.m_clrText1 = Gdiplus::Color(255, 200, 30, 40);
    art.m_bTextGradient = true;
    art.m_clrText2 = Gdiplus::Color(255, 10, 120, 230);
    art.m_bExtrudedText = true;
    art.m_clrOutline1 = Gdiplus::Color(255, 1, 2, 3);
    art.m_nOutlineThickness1 = 3;
    art.m_nOutlineAlpha1 = 200;
    art.m_clrOutline2 = Gdiplus::Color(255, 250, 251, 252);
    art.m_nOutlineThickness2 = 5;
    art.m_nOutlineAlpha2 = 150;
    art.m_bEnableShadow = true;
    art.m_clrShadow = Gdiplus::Color(255, 60, 70, 80);
    art.m_nShadowThickness = 6;
    art.m_nShadowAlpha = 90;
    art.m_nShadowOffsetX = -3;
    art.m_nShadowOffsetY = 7;
    // lstrcpynW copies at most LF_FACESIZE characters including the terminator, keeping the face
    // name inside the fixed LOGFONT array.
    lstrcpynW(art.m_LogFont.lfFaceName, L"Arial", LF_FACESIZE);
    art.m_LogFont.lfHeight = -28;
    art.m_LogFont.lfWeight = 700;
    art.m_LogFont.lfItalic = 1;
    art.m_LogFont.lfUnderline = 1;
    return art;
}

using layertest::ExpectSameShape;
using layertest::ExpectSameWordArt;

// A picture with an alpha plane, as the reader gives every layer one.
CZVImage Opaque(CZVImage picture)
{
    // AlphaCreate adds the plane and AlphaSet(255) makes every pixel opaque. A picture added in
    // memory then has the same planes as one that was written and read back.
    picture.AlphaCreate();
    picture.AlphaSet(255);
    return picture;
}

// Adds a 40 x 20 opaque picture and relabels it with the requested layer kind after adding. It
// then places it at (30, 10) picture pixels.
void AddPicture(CLayerDocument& doc, int type = LAYER_IMAGE)
{
    ASSERT_TRUE(doc.AddImageLayer(Opaque(Quadrants(40, 20)), FALSE));
    doc.layers.GetCurrentLayer()->type = type;
    PlaceCurrent(doc, 30, 10);
}

// Every layer kind with every field a user can set, each saved over a 300 dpi background and read
// back: every field but the serial, both pictures, the resolution. One row reads at another zoom.
TEST(ProjectFile, RoundTripKeepsEveryLayer)
{
    // Each row adds one layer over the shared 300 dpi background. readZoom is the reading
    // document's zoom, and readType names the kind expected back when it differs from the one
    // saved.
    struct Row {
        const char* name;
        std::function<void(CLayerDocument&)> make;
        float readZoom;
        int readType;   // the kind the layer reads back as; -1: its own
    };
    // Factory for picture rows. The maker it returns adds the AddPicture layer with the given
    // kind, applies the row's change, and then calls UpdateLayerOrigin.
    const auto picture = [](std::function<void(CLayerInfo&)> change, int type = LAYER_IMAGE) {
        return [change, type](CLayerDocument& doc) {
            AddPicture(doc, type);
            CLayerInfo* layer = doc.layers.GetCurrentLayer();
            change(*layer);
            doc.UpdateLayerOrigin(layer);
        };
    };
    // Factory for text rows: the word art is copied into the maker. The change runs before the
    // layer is placed at (60, 70), so any place set inside a change is overwritten.
    const auto text = [](CWordArtInfo art, std::function<void(CLayerInfo&)> change) {
        return [art, change](CLayerDocument& doc) {
            ASSERT_TRUE(doc.AddTextLayer(art));
            CLayerInfo* layer = doc.layers.GetCurrentLayer();
            change(*layer);
            PlaceCurrent(doc, 60, 70);
        };
    };
    // A one-letter text whose font height is set far past the largest allowed, to show that the
    // clamped size survives a round trip.
    CWordArtInfo large;
    large.SetText(L"W");
    LOGFONTW font = large.m_LogFont;
    lstrcpynW(font.lfFaceName, L"Arial", LF_FACESIZE);
    font.lfHeight = -2600;   // beyond the bound: the text keeps the largest font there is
    large.SetLogFont(&font);
    // A rounded rectangle with a corner radius larger than half its 40 height, an outline of 3 and
    // a fill, carrying shape fields a plain rectangle leaves at their defaults.
    ShapeSettings rounded;
    rounded.shape = SHAPE_ROUNDED_RECT;
    rounded.width = 60;
    rounded.height = 40;
    rounded.cornerRadius = 35;
    rounded.outlineWidth = 3;
    rounded.fillOn = 1;
    rounded.fillColour = RGB(20, 90, 200);
    // A three-point polygon with every colour, line style and fill setting changed, reserved1
    // included, so each shape field is written and read back.
    ShapeSettings polygon;
    polygon.shape = SHAPE_POLYGON;
    polygon.width = 50;
    polygon.height = 40;
    polygon.points = {{0, 0}, {50, 10}, {20, 40}};
    polygon.outlineWidth = 2;
    polygon.lineStyle = 1;
    polygon.reserved1 = 120;
    polygon.fillOn = 1;
    polygon.fillAlpha = 90;
    polygon.outlineColour = RGB(200, 10, 20);
    polygon.fillColour = RGB(10, 200, 20);
    polygon.secondColour = RGB(1, 2, 250);
    // Factory for shape rows. RenderShape runs after the change, so the pictures match the changed
    // settings before the layer is placed at (100, 20).
    const auto shape = [](ShapeSettings settings, std::function<void(CLayerInfo&)> change) {
        return [settings, change](CLayerDocument& doc) {
            ASSERT_TRUE(doc.AddShapeLayer(settings));
            CLayerInfo* layer = doc.layers.GetCurrentLayer();
            change(*layer);
            layer->RenderShape();
            PlaceCurrent(doc, 100, 20);
        };
    };
    // The change for rows that keep the layer as added.
    const auto none = [](CLayerInfo&) {};
    // One row per kind and setting. The slot picture row expects LAYER_IMAGE back, and the last
    // row reads at zoom 1.3 instead of 0.5, so places are checked in picture pixels.
    const Row rows[] = {
        {"the background alone", [](CLayerDocument&) {}, 0.5f, -1},
        {"a picture", picture(none), 0.5f, -1},
        {"a picture turned", picture([](CLayerInfo& l) { l.SetAngle(0.7f); }), 0.5f, -1},
        {"a picture flipped", picture([](CLayerInfo& l) { l.FlipHorizontal(); }), 0.5f, -1},
        {"a picture resized below its own", picture([](CLayerInfo& l) { l.SetSize(20, 10); }), 0.5f, -1},
        {"a picture at 50 %", picture([](CLayerInfo& l) {
             // RenderImage follows the alpha change, so the displayed picture is drawn with the
             // new opacity before saving.
             l.alpha = 128;
             l.RenderImage();
         }), 0.5f, -1},
        {"a picture locked", picture([](CLayerInfo& l) { l.locked = 1; }), 0.5f, -1},
        {"a picture keeping its aspect", picture([](CLayerInfo& l) { l.keepAspect = 1; }), 0.5f, -1},
        {"a picture hidden", picture([](CLayerInfo& l) { l.visible = 0; }), 0.5f, -1},
        {"a picture shadowed", picture([](CLayerInfo& l) {
             l.shadowOn = 1;
             l.shadowAngle = 45;
             l.shadowDistance = 12;
             l.shadowOffsetX = -8;
             l.shadowOffsetY = 9;
             l.shadowColour = RGBQUAD{10, 20, 30, 140};
         }), 0.5f, -1},
        {"a slot picture", picture(none, LAYER_SLOT_PICTURE), 0.5f, LAYER_IMAGE},
        {"an overlay", picture(none, LAYER_PAGE_OVERLAY), 0.5f, -1},
        {"a material", picture([](CLayerInfo& l) {
             l.alpha = 180;
             l.RenderImage();
         }, LAYER_PAGE_MATERIAL), 0.5f, -1},
        {"a text with every word-art attribute", text(EveryWordArtAttribute(), [](CLayerInfo& l) {
             // A name with quotes, angle brackets, an ampersand and a tab exercises escaping
             // inside the LayerName attribute.
             l.name = L"T \"quoted\" <a&b>\ttab";
             l.alpha = 200;
             l.flipHorizontal = 1;
             l.angle = 0.3f;
             l.RenderText();
         }), 0.5f, -1},
        {"a text of the largest font", text(large, none), 0.5f, -1},
        {"a rounded rectangle", shape(rounded, none), 0.5f, -1},
        {"a polygon shadowed, turned and flipped", shape(polygon, [](CLayerInfo& l) {
             // Flip, turn and shadow are set directly on the fields and then drawn by the
             // RenderShape call in the shape factory.
             l.flipVertical = 1;
             l.angle = 0.4f;
             l.shadowOn = 1;
             l.shadowDistance = 5;
         }), 0.5f, -1},
        {"a picture read at another zoom", picture([](CLayerInfo& l) { l.SetSize(30, 15); }), 1.3f, -1},
    };
    // Each row starts from a fresh folder and documents, so a failed row leaves nothing behind for
    // the next one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        CLayerDocument doc;
        StartDocument(doc, 0.5f);
        // The background becomes an opaque copy so its planes match what the reader gives back;
        // the 300 dpi set next is expected again on the read background.
        doc.layers.GetLayer(0)->displayed = Opaque(Quadrants(200, 120));
        doc.layers.GetLayer(0)->source = Opaque(Quadrants(200, 120));
        doc.SetImageDPI(300);
        row.make(doc);
        ASSERT_TRUE(doc.SaveProject(folder.At(L"round.kqd").c_str()));
        CLayerDocument read;
        read.viewRect = kView;
        read.zoom = row.readZoom;
        // The reader is given only the view and the row's zoom; everything else must come from the
        // archive.
        ASSERT_TRUE(read.LoadProjectArchive(folder.At(L"round.kqd").c_str()));
        ASSERT_EQ(read.layers.layers.size(), doc.layers.layers.size());
        EXPECT_EQ(read.layers.GetLayer(0)->displayed.GetXDPI(), 300L);
        EXPECT_EQ(read.layers.GetLayer(0)->displayed.GetYDPI(), 300L);
        for (size_t i = 0; i < doc.layers.layers.size(); ++i) {
            // A copy, so fields the round trip may change can be adjusted without touching the
            // saved document.
            CLayerInfo expected = doc.layers.layers[i];
            const CLayerInfo& back = read.layers.layers[i];
            // Index 0 is the background, whose kind stays; only the added layer takes readType.
            if (i > 0 && row.readType >= 0)
                expected.type = row.readType;
            // The place comes back in picture pixels, laid at the reader's zoom.
            const ZVPOINTF pa = PicturePlace(doc, expected), pb = PicturePlace(read, back);
            // The 0.01 tolerance absorbs float rounding from multiplying by one zoom and dividing
            // by the other.
            EXPECT_NEAR(pa.x, pb.x, 0.01) << i;
            EXPECT_NEAR(pa.y, pb.y, 0.01) << i;
            // A text or shape is drawn again on reading, over a plane of its own.
            if (expected.type == LAYER_TEXT || expected.type == LAYER_SHAPE)
                expected.ownAlpha = back.ownAlpha;
            // Screen places differ at another zoom by design: 30 picture pixels is 15 at zoom 0.5
            // but 39 at 1.3. They are therefore taken from the read layer once the picture-pixel
            // check above has passed.
            if (row.readZoom != doc.zoom) {
                expected.location = back.location;
                expected.drawOrigin = back.drawOrigin;
            }
            // Serials and alpha planes are left out of the comparison; the picture-pixel place and
            // ownAlpha were handled above.
            layertest::SameLayerScope scope;
            scope.serial = false;
            scope.alphaPlanes = false;
            layertest::ExpectSameLayer(back, expected, "layer " + std::to_string(i), scope);
        }
        // The opacity is still a setting: raised to 100 %, the layer is opaque where its own
        // picture is.
        CLayerInfo& top = read.layers.layers.back();
        // Shows opacity was kept as a setting and not baked into pixels. The 50 % row reads back
        // with alpha 128; raised to 255 and rendered, pixel (5, 5) of its picture must be fully
        // opaque.
        if (top.alpha < 255 && IsRasterLayerKind(top.type)) {
            top.alpha = 255;
            top.Render();
            EXPECT_EQ(top.displayed.AlphaGet(5, 5), 255);
        }
    }
}

// An older file stored its pictures as shown, their opacity in the pixels, and none of the
// settings a newer one adds: it reads as it always did.
TEST(ProjectFile, OlderFilesReadAsBefore)
{
    TempFolder folder;
    // The picture layer states Width 99, Height 77 and Alpha 128 but no lock or shadow attributes,
    // and the shape layer gives only Type, Width and Height.
    const std::wstring xml = WriteProjectXml(
        folder, std::wstring(kBackground) +
                    L"<Layer Type=\"1\" Visible=\"true\" Alpha=\"128\" FileName=\"Image0.webp\" LayerName=\"Pic\" "
                    L"Width=\"99\" Height=\"77\" LocationX=\"3\" LocationY=\"4\" Angle=\"0\"/>"
                    L"<Layer Type=\"3\" LayerName=\"Box\"><Shape Type=\"1\" Width=\"30\" Height=\"20\"/></Layer>");
    CLayerDocument doc;
    // A 7 x 9 starting document, so a three-layer result shows the file replaced what was there.
    StartDocument(doc, 1.0f, 7, 9);
    ASSERT_TRUE(doc.LoadProject(xml.c_str()));
    ASSERT_EQ(doc.layers.layers.size(), 3u);
    const CLayerInfo& pic = doc.layers.layers[1];
    // The size comes from the 40 x 20 picture file, not from the Width and Height attributes.
    EXPECT_EQ(pic.width, 40);
    EXPECT_EQ(pic.height, 20);
    EXPECT_EQ(pic.alpha, 128);
    // For a file like this, opacity is both kept as the setting 128 and present in the pixels.
    EXPECT_EQ(pic.displayed.AlphaGet(5, 5), 128);
    EXPECT_EQ(pic.locked, 0);
    EXPECT_EQ(pic.shadowOn, 0);
}

// The cases of the format read from files written by hand: what the reader takes and refuses.
TEST(ProjectFile, ReaderCases)
{
    // A minimal picture layer, and a text layer whose WordArt carries its text as element content.
    const std::wstring image = L"<Layer Type=\"1\" Visible=\"true\" Alpha=\"255\" FileName=\"Image0.webp\" LayerName=\"Pic\"/>";
    const std::wstring text = L"<Layer Type=\"2\" LayerName=\"Words\"><WordArt FontName=\"Arial\" Height=\"-20\">ab</WordArt></Layer>";
    // Each case lists the expected kind and visibility flag of each layer read, in file order.
    struct Case {
        const char* what;
        std::wstring root;
        std::wstring layers;
        BOOL result;
        std::vector<int> types;   // of the layers read; unchanged document when the result is FALSE
        std::vector<int> visible;
    };
    const std::wstring v1 = L"<KQEditor Version=\"1\">";
    // Version 2 is refused while a missing Version is accepted. A typeless layer after a text
    // layer reads as kind 2, as {0, 2, 2} shows. The last two cases are refused because the
    // background is missing or its FileName points at main.xml, which is no picture.
    const Case cases[] = {
        {"another version", L"<KQEditor Version=\"2\">", std::wstring(kBackground) + image, FALSE, {}, {}},
        {"no version", L"<KQEditor>", std::wstring(kBackground) + image, TRUE, {0, 1}, {1, 1}},
        {"\"True\" is not true", v1,
         L"<Layer Type=\"0\" Visible=\"True\" FileName=\"Image0.webp\"/>"
         L"<Layer Type=\"1\" Visible=\"TRUE\" FileName=\"Image0.webp\"/>",
         TRUE, {0, 1}, {0, 1}},
        {"a first layer without a type is a shape", v1, L"<Layer LayerName=\"x\"/>" + std::wstring(kBackground), TRUE, {0}, {1}},
        {"a layer without a type takes the one before", v1,
         std::wstring(kBackground) + text + L"<Layer LayerName=\"more\"><WordArt FontName=\"Arial\">cd</WordArt></Layer>",
         TRUE, {0, 2, 2}, {1, 1, 1}},
        {"type 4 reads as a picture", v1, std::wstring(kBackground) + L"<Layer Type=\"4\" FileName=\"Image0.webp\"/>", TRUE, {0, 1}, {1, 1}},
        {"no background", v1, image, FALSE, {}, {}},
        {"a background that does not decode", v1, L"<Layer Type=\"0\" FileName=\"main.xml\"/>" + image, FALSE, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::wstring xml = WriteProjectXml(folder, c.layers, c.root);
        CLayerDocument doc;
        StartDocument(doc, 1.0f, 7, 9);
        // A second layer is added so a refused load can be recognised: it must leave both layers
        // and the 7-wide background in place.
        ASSERT_TRUE(doc.AddImageLayer(Plain(3, 3, RGB(1, 1, 1)), FALSE));
        EXPECT_EQ(doc.LoadProject(xml.c_str()), c.result);
        if (!c.result) {
            ASSERT_EQ(doc.layers.layers.size(), 2u);
            EXPECT_EQ(doc.layers.layers[0].width, 7);
            continue;
        }
        ASSERT_EQ(doc.layers.layers.size(), c.types.size());
        for (size_t i = 0; i < c.types.size(); ++i) {
            EXPECT_EQ(doc.layers.layers[i].type, c.types[i]) << i;
            EXPECT_EQ(doc.layers.layers[i].visible, c.visible[i]) << i;
        }
    }
    // A path whose folder does not exist must fail without any prepared files.
    CLayerDocument doc;
    EXPECT_FALSE(doc.LoadProject(L"Z:\\no\\such\\folder\\main.xml"));
    TempFolder folder;
    // Three unusable main.xml contents: text that is not xml, a root other than KQEditor, and a
    // KQEditor whose layers sit under another element instead of Layers.
    const char* const unusable[] = {
        "not xml <<<",
        "<Other><Layers><Layer Type=\"0\" FileName=\"Image0.webp\"/></Layers></Other>",
        "<KQEditor Version=\"1\"><Other><Layer Type=\"0\" FileName=\"Image0.webp\"/></Other></KQEditor>",
    };
    for (const char* text : unusable) {
        SCOPED_TRACE(text);
        // Writes Image0.webp and a valid main.xml first, then overwrites main.xml with the raw
        // bytes, so only the xml itself is at fault.
        WriteProjectXml(folder, L"");
        ASSERT_TRUE(TempFolder::Put(folder.At(L"main.xml"), text));
        EXPECT_FALSE(doc.LoadProject(folder.At(L"main.xml").c_str()));
    }
}

// A name ending in .png gives the .kqd beside it with four entries; a turned layer is stored
// unturned from its source; a slot picture is stored as a picture; a drag's ghost is left out.
TEST(ProjectFile, ArchiveEntries)
{
    TempFolder folder;
    CLayerDocument doc;
    StartDocument(doc, 1.0f);
    ASSERT_TRUE(doc.AddImageLayer(Quadrants(40, 20), FALSE));
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    // The slot picture is turned by 0.5, so its stored entry shows whether the unturned source is
    // what gets written.
    layer->type = LAYER_SLOT_PICTURE;
    layer->SetAngle(0.5f);
    doc.UpdateLayerOrigin(layer);
    // A drag's ghost on top is never stored.
    ASSERT_TRUE(doc.AddImageLayer(Quadrants(40, 20), FALSE));
    doc.layers.GetCurrentLayer()->type = LAYER_DRAG_GHOST;
    // Saved under a .png name; the listing shows that the only file made is x.kqd.
    ASSERT_TRUE(doc.SaveProject(folder.At(L"x.png").c_str()));
    EXPECT_EQ(folder.List(), std::vector<std::wstring>{L"x.kqd"});

    // The entries are Image0 for the background, Image1 for the slot picture, main.xml and a
    // preview; the ghost layer adds no picture.
    ASSERT_TRUE(UnzipToFolder(folder.At(L"x.kqd").c_str(), folder.At(L"open").c_str()));
    EXPECT_EQ(Sorted(folder.List(L"open")),
              (std::vector<std::wstring>{L"Image0.webp", L"Image1.webp", L"main.xml", L"~preview.webp"}));
    CZVImage stored;
    ASSERT_TRUE(stored.LoadFile(folder.At(L"open\\Image1.webp").c_str()));
    EXPECT_TRUE(SamePixels(stored, Quadrants(40, 20)));
    CZVImage preview;
    ASSERT_TRUE(preview.LoadFile(folder.At(L"open\\~preview.webp").c_str()));
    // The preview has the picture's 200 x 120 size, not the 800 x 600 view.
    EXPECT_EQ(preview.GetWidth(), 200u);
    EXPECT_EQ(preview.GetHeight(), 120u);

    XmlDocument xml;
    ASSERT_TRUE(XmlLoadFile(&xml, folder.At(L"open\\main.xml").c_str()));
    // position carries the iteration state between FindFirstChild and FindNextChild; the first
    // Layer found is the background and is passed over.
    XmlNode::ChildPos position;
    XmlNode* list = xml.FindChild(L"KQEditor")->FindChild(L"Layers");
    XmlNode* second = list->FindFirstChild(L"Layer", position);
    second = list->FindNextChild(L"Layer", position);
    ASSERT_NE(second, nullptr);
    // Type 1, not the slot kind, with the turn kept as an Angle attribute and the unturned picture
    // in Image1.webp.
    EXPECT_EQ(std::wstring(second->FindAttribute(L"Type")->value), L"1");
    EXPECT_EQ(std::wstring(second->FindAttribute(L"Angle")->value), L"0.5");
    EXPECT_EQ(std::wstring(second->FindAttribute(L"FileName")->value), L"Image1.webp");
    // There is no third Layer element, because the ghost layer is not written.
    EXPECT_EQ(list->FindNextChild(L"Layer", position), nullptr);
}

// A project read straight from its archive is the project unpacked and read from its folder,
// whether its entries are stored (as saved now) or deflated (as earlier builds saved them);
// an archive that is damaged or lacks an entry leaves the document as it was.
TEST(ProjectFile, ArchiveOpensAsItsUnpackedFolder)
{
    TempFolder folder;
    CLayerDocument doc;
    StartDocument(doc, 1.0f, 300, 200);
    // A partly see-through picture, a turned picture and a full word-art text each give a layer
    // whose pixels could differ between the two reading paths.
    CZVImage seeThrough = Quadrants(60, 40);
    seeThrough.AlphaSetMax(90);
    ASSERT_TRUE(doc.AddImageLayer(seeThrough, FALSE));
    PlaceCurrent(doc, 20, 30);
    ASSERT_TRUE(doc.AddImageLayer(Quadrants(50, 50), FALSE));
    doc.layers.GetCurrentLayer()->SetAngle(0.6f);
    PlaceCurrent(doc, 150, 60);
    ASSERT_TRUE(doc.AddTextLayer(EveryWordArtAttribute()));
    PlaceCurrent(doc, 10, 120);
    ASSERT_TRUE(doc.SaveProject(folder.At(L"stored.kqd").c_str()));
    ASSERT_TRUE(UnzipToFolder(folder.At(L"stored.kqd").c_str(), folder.At(L"entries").c_str()));
    // Repacks the same entries with ZipFolder at level 9, giving a deflated archive beside the
    // stored one.
    ASSERT_TRUE(ZipFolder(folder.At(L"entries\\*.*").c_str(), folder.At(L"deflated.kqd").c_str(), 9));

    CLayerDocument unpacked;
    unpacked.viewRect = kView;
    // The reference: the project read through its unpacked folder, which both archive forms must
    // match layer for layer.
    ASSERT_TRUE(OpenUnpacked(unpacked, folder.At(L"stored.kqd"), folder.Root()));
    for (const wchar_t* name : {L"stored.kqd", L"deflated.kqd"}) {
        SCOPED_TRACE(std::string(name, name + wcslen(name)));
        CLayerDocument read;
        read.viewRect = kView;
        ASSERT_TRUE(read.LoadProjectArchive(folder.At(name).c_str()));
        // The background plus the three layers added above.
        ASSERT_EQ(read.layers.layers.size(), 4u);
        ASSERT_EQ(read.layers.layers.size(), unpacked.layers.layers.size());
        for (size_t i = 0; i < read.layers.layers.size(); ++i) {
            const CLayerInfo& a = unpacked.layers.layers[i];
            const CLayerInfo& b = read.layers.layers[i];
            EXPECT_EQ(a.type, b.type) << i;
            EXPECT_EQ(a.angle, b.angle) << i;
            EXPECT_EQ(a.location.x, b.location.x) << i;
            EXPECT_EQ(a.location.y, b.location.y) << i;
            EXPECT_TRUE(SamePixels(a.displayed, b.displayed)) << i;
            // Sources are compared only when either side has one.
            if (a.source.IsValid() || b.source.IsValid()) {
                EXPECT_TRUE(SamePixels(a.source, b.source)) << i;
            }
        }
        // Besides matching the folder read, the background and the see-through picture are checked
        // against what was saved.
        EXPECT_TRUE(SamePixels(read.layers.layers[0].displayed, Quadrants(300, 200)));
        EXPECT_TRUE(SamePixels(read.layers.layers[1].displayed, doc.layers.layers[1].displayed));
    }

    // Archives written by hand from the unpacked entries, each missing or spoiling one thing.
    const std::string webp = TempFolder::Get(folder.At(L"entries\\Image0.webp"));
    const std::string xml = TempFolder::Get(folder.At(L"entries\\main.xml"));
    std::string damagedWebp = webp;
    // XOR with 0x55 changes bits in the middle byte of the background picture, which the case
    // expects to stop it decoding.
    damagedWebp[damagedWebp.size() / 2] ^= 0x55;
    const struct {
        const char* what;
        std::vector<std::pair<std::wstring, std::string>> entries;
    } refused[] = {
        {"no main.xml", {{L"Image0.webp", webp}}},
        {"no background picture", {{L"main.xml", xml}}},
        {"a background that does not decode", {{L"main.xml", xml}, {L"Image0.webp", damagedWebp}}},
        {"main.xml that is not xml", {{L"main.xml", "not xml <<<"}, {L"Image0.webp", webp}}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        TempFolder entries;
        for (const auto& entry : c.entries)
            ASSERT_TRUE(TempFolder::Put(entries.At(entry.first), entry.second));
        // Level 0 is passed here, as for a stored archive.
        ASSERT_TRUE(ZipFolder(entries.At(L"*.*").c_str(), folder.At(L"refused.kqd").c_str(), 0));
        CLayerDocument read;
        // Each reader starts from a 7 x 9 document; a refused archive must leave that single layer
        // as it was.
        StartDocument(read, 1.0f, 7, 9);
        EXPECT_FALSE(read.LoadProjectArchive(folder.At(L"refused.kqd").c_str()));
        ASSERT_EQ(read.layers.layers.size(), 1u);
        EXPECT_EQ(read.layers.layers[0].width, 7);
    }
    CLayerDocument read;
    // A missing file, and an xml file that is not an archive, are refused as well.
    EXPECT_FALSE(read.LoadProjectArchive(folder.At(L"missing.kqd").c_str()));
    EXPECT_FALSE(read.LoadProjectArchive(folder.At(L"entries\\main.xml").c_str()));
}

// A turned layer without a source (the page and combine views keep none) is stored as shown.
TEST(ProjectFile, TurnedLayerWithoutSourceIsStoredAsShown)
{
    TempFolder folder;
    CLayerDocument doc;
    // With keepSource off on both documents, only the turned displayed picture is left once the
    // source is cleared below.
    doc.keepSource = 0;
    StartDocument(doc, 1.0f);
    ASSERT_TRUE(doc.AddImageLayer(Quadrants(40, 20), FALSE));
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    layer->source = Quadrants(40, 20);
    layer->SetAngle(0.5f);
    // ClearSourceImage after the turn drops the unturned picture the turn was made from.
    layer->ClearSourceImage();
    PlaceCurrent(doc, 30, 30);
    // The turned pixels and the drawn box's top left in picture pixels are kept to compare with
    // the layer read back.
    const CZVImage shown = layer->displayed;
    const ZVPOINTF drawn = {(layer->drawOrigin.x - doc.canvasRect.left) / doc.zoom,
                            (layer->drawOrigin.y - doc.canvasRect.top) / doc.zoom};
    ASSERT_TRUE(doc.SaveProject(folder.At(L"p.kqd").c_str()));

    CLayerDocument read;
    read.viewRect = kView;
    read.keepSource = 0;
    ASSERT_TRUE(read.LoadProjectArchive(folder.At(L"p.kqd").c_str()));
    ASSERT_EQ(read.layers.layers.size(), 2u);
    const CLayerInfo& back = read.layers.layers[1];
    // Read back unturned: the turn lives in the stored pixels, so the angle is 0 and the place is
    // where the drawn box stood.
    EXPECT_EQ(back.angle, 0.0f);
    EXPECT_TRUE(SamePixels(back.displayed, shown));
    const ZVPOINTF place = PicturePlace(read, back);
    EXPECT_NEAR(place.x, drawn.x, 0.01);
    EXPECT_NEAR(place.y, drawn.y, 0.01);
}

std::wstring FixturePath(const wchar_t* name)
{
    // Builds the path of a fixture in the project-fixtures folder beside the running test
    // executable. GetModuleFileNameW gives the executable's path, and the text up to its last
    // backslash is the folder.
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    dir.resize(dir.find_last_of(L'\\'));
    return dir + L"\\project-fixtures\\" + name;
}

// The bytes of main.xml: byte-order mark, header, CR LF, tabs, attribute order, escapes. The
// settings an older writer left out follow its attributes (an older file is golden-main.xml).
TEST(ProjectFile, MainXmlBytes)
{
    TempFolder folder;
    CLayerDocument doc;
    StartDocument(doc, 1.0f, 4, 2);
    ASSERT_TRUE(doc.AddImageLayer(Plain(2, 2, RGB(10, 20, 30)), FALSE));
    doc.layers.GetCurrentLayer()->name = L"Pic \"1\" <&>";
    // Fractional places (1.5, 0.25) show how coordinates are written out.
    PlaceCurrent(doc, 1.5f, 0.25f);
    ShapeSettings rectangle;
    rectangle.width = 10;
    rectangle.height = 6;
    rectangle.outlineWidth = 1;
    // A hidden rectangle with a coloured outline adds the shape attributes and a false Visible to
    // the bytes.
    rectangle.outlineColour = RGB(0x20, 0x40, 0x80);
    ASSERT_TRUE(doc.AddShapeLayer(rectangle));
    doc.layers.GetCurrentLayer()->visible = 0;
    PlaceCurrent(doc, 2, 1);
    ASSERT_TRUE(doc.SaveProject(folder.At(L"golden.kqd").c_str()));
    ASSERT_TRUE(UnzipToFolder(folder.At(L"golden.kqd").c_str(), folder.At(L"open").c_str()));
    const std::string written = TempFolder::Get(folder.At(L"open\\main.xml"));
    const std::string golden = TempFolder::Get(FixturePath(L"written-main.xml"));
    // The comparison is exact, so any change in encoding, line ends, attribute order or number
    // format fails it.
    EXPECT_EQ(written, golden) << "written:\n" << std::string(written.begin(), written.end());
}

// A failed save returns FALSE, keeps the old archive byte for byte and leaves no temporary
// file beside it or in the temporary folder.
TEST(ProjectFile, FailedSaveKeepsOldArchive)
{
    // Three ways a target cannot be replaced: a read-only file, a file held open by another handle
    // without sharing, and a target in a folder that does not exist.
    enum Hindrance { READ_ONLY, HELD_OPEN, MISSING_FOLDER };
    struct Case {
        const char* what;
        Hindrance hindrance;
    };
    const Case cases[] = {{"read-only target", READ_ONLY}, {"target held open", HELD_OPEN}, {"missing folder", MISSING_FOLDER}};
    wchar_t tempPath[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, tempPath);
    // The prefix the test looks for in the temporary folder is kqd- followed by this process's id
    // in hex and a dash, for example kqd-1a2b-. Any match after the save counts as a leftover.
    const std::wstring ours = L"kqd-" + [] {
        wchar_t pid[16];
        swprintf(pid, 16, L"%lx-", GetCurrentProcessId());
        return std::wstring(pid);
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string old = "old archive bytes";
        const std::wstring target =
            c.hindrance == MISSING_FOLDER ? folder.At(L"missing\\doc.kqd") : folder.At(L"doc.kqd");
        // Only existing targets get the old bytes; the missing-folder case has nothing to keep.
        if (c.hindrance != MISSING_FOLDER) {
            ASSERT_TRUE(TempFolder::Put(target, old));
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.hindrance == READ_ONLY)
            SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
        if (c.hindrance == HELD_OPEN)
            held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);

        CLayerDocument doc;
        StartDocument(doc, 1.0f);
        ASSERT_TRUE(doc.AddImageLayer(Quadrants(40, 20), FALSE));
        EXPECT_FALSE(doc.SaveProject(target.c_str()));

        // The handle is closed and the read-only flag cleared before checking, so the old file can
        // be read and later removed.
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        // With a missing folder nothing may appear in the test folder; otherwise doc.kqd must be
        // its only entry and still hold the old bytes.
        if (c.hindrance == MISSING_FOLDER) {
            EXPECT_TRUE(folder.List().empty());
        } else {
            EXPECT_EQ(TempFolder::Get(target), old);
            EXPECT_EQ(folder.List(), std::vector<std::wstring>{L"doc.kqd"});
        }
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((std::wstring(tempPath) + ours + L"*").c_str(), &found);
        EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "left behind: " << (find != INVALID_HANDLE_VALUE ? found.cFileName[0] : 0);
        if (find != INVALID_HANDLE_VALUE)
            FindClose(find);
    }
}

// Values no editor makes: the layer is refused, the rest of the project read, nothing crashes.
TEST(ProjectFile, HostileLayersAreRefused)
{
    struct Case {
        const char* what;
        // layer is one Layer element with {root} replaced by the test folder. repeat is how many
        // copies go in, and maxLayers is the most layers the read may keep, background included.
        std::wstring layer;   // {root}: the test folder
        int repeat;
        size_t maxLayers;
    };
    // Four names reach outside the project folder and five values lie far past an editor's bounds;
    // each must leave only the background. The last case holds 100000 shape layers, of which at
    // most 1001 layers may remain.
    const Case cases[] = {
        {"parent folder", L"<Layer Type=\"1\" FileName=\"..\\outside.webp\"/>", 1, 1},
        {"parent folder, forward", L"<Layer Type=\"1\" FileName=\"../outside.webp\"/>", 1, 1},
        {"rooted name", L"<Layer Type=\"1\" FileName=\"{root}\\outside.webp\"/>", 1, 1},
        {"drive", L"<Layer Type=\"1\" FileName=\"Z:outside.webp\"/>", 1, 1},
        {"huge shape", L"<Layer Type=\"3\"><Shape Type=\"0\" Width=\"100000\" Height=\"100000\"/></Layer>", 1, 1},
        {"negative shape", L"<Layer Type=\"3\"><Shape Type=\"0\" Width=\"-5\" Height=\"10\"/></Layer>", 1, 1},
        {"huge border", L"<Layer Type=\"3\"><Shape Type=\"0\" Width=\"10\" Height=\"10\" Border=\"2000000000\"/></Layer>", 1, 1},
        {"huge font", L"<Layer Type=\"2\"><WordArt FontName=\"Arial\" Height=\"1073741824\">x</WordArt></Layer>", 1, 1},
        {"huge outline", L"<Layer Type=\"2\"><WordArt FontName=\"Arial\" OutlineThickness1=\"1073741824\">x</WordArt></Layer>", 1, 1},
        {"many layers", L"<Layer Type=\"3\"><Shape Type=\"0\" Width=\"4\" Height=\"4\"/></Layer>", 100000, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder outer;
        // outside.webp sits in the outer folder, one level above project, so a name escaping the
        // project folder would find a real picture there.
        CZVImage outside = Quadrants(8, 8);
        ASSERT_TRUE(outside.Save(outer.At(L"outside.webp").c_str(), 0));
        CreateDirectoryW(outer.At(L"project").c_str(), nullptr);
        std::wstring layer = c.layer;
        const size_t at = layer.find(L"{root}");
        if (at != std::wstring::npos)
            layer.replace(at, 6, outer.Root());
        std::wstring layers = kBackground;
        for (int i = 0; i < c.repeat; ++i)
            layers += layer;

        CZVImage picture = Quadrants(40, 20);
        ASSERT_TRUE(picture.Save(outer.At(L"project\\Image0.webp").c_str(), 0));
        // No xml header here, only the UTF-16 byte-order mark from Utf16.
        const std::wstring xml = L"<KQEditor Version=\"1\"><Layers>" + layers + L"</Layers></KQEditor>";
        ASSERT_TRUE(TempFolder::Put(outer.At(L"project\\main.xml"), Utf16(xml)));
        CLayerDocument doc;
        doc.viewRect = kView;
        // The load itself succeeds: the hostile layer is dropped and the background is still the
        // 40-wide Image0.webp.
        EXPECT_TRUE(doc.LoadProject(outer.At(L"project\\main.xml").c_str()));
        EXPECT_GE(doc.layers.layers.size(), 1u);
        EXPECT_LE(doc.layers.layers.size(), c.maxLayers);
        EXPECT_EQ(doc.layers.layers[0].width, 40);
    }
}

// A project past the reader's pixel allowance loses its pictures in the order of the file, from
// the one that takes it past on, however the decodes running side by side end: after two of the
// largest pictures, the small one is dropped too.
TEST(ProjectFile, PixelAllowanceCountsInFileOrder)
{
    // Each Large.png is 16384 x 8192, 134,217,728 pixels, so two of them are 268,435,456; the test
    // runs only where that fits the address space.
    if (sizeof(void*) < 8)
        GTEST_SKIP() << "two of the largest pictures need a 64-bit address space";
    TempFolder folder;
    {
        // The scope frees the large picture before the project is read.
        CZVImage large;
        ASSERT_TRUE(large.Create(16384, 8192, 8));
        ASSERT_TRUE(large.Save(folder.At(L"Large.png").c_str(), 0));
    }
    const std::wstring picture = L"<Layer Type=\"1\" Visible=\"true\" Alpha=\"255\" FileName=";
    // File order is background, Large.png, Large.png, Image0.webp; only the background and the
    // first large picture may survive.
    const std::wstring xml = WriteProjectXml(folder, kBackground + picture + L"\"Large.png\"/>" + picture +
                                                         L"\"Large.png\"/>" + picture + L"\"Image0.webp\"/>");
    CLayerDocument doc;
    doc.viewRect = kView;
    doc.keepSource = 0;
    ASSERT_TRUE(doc.LoadProject(xml.c_str()));
    ASSERT_EQ(doc.layers.layers.size(), 2u);
    // Two layers remain: the second large picture passes the allowance, and the 40 x 20 picture
    // after it is dropped too, though small.
    EXPECT_EQ(doc.layers.layers[1].width, 16384);
}

// Hidden layers are left out of the preview and of the export, as the canvas leaves them out.
TEST(ProjectFile, HiddenLayersStayOutOfExport)
{
    TempFolder folder;
    CLayerDocument doc;
    // Zoom 0.5 affects only the screen; the export is checked at the picture's own 200 x 120 size.
    StartDocument(doc, 0.5f);
    ASSERT_TRUE(doc.AddImageLayer(Plain(20, 20, RGB(255, 0, 255)), FALSE));
    // Magenta picture covering 10 to 30 picture pixels each way, so (15, 15) lies inside it.
    PlaceCurrent(doc, 10, 10);
    ASSERT_TRUE(doc.AddImageLayer(Plain(20, 20, RGB(0, 255, 255)), FALSE));
    // Cyan picture over x 100 to 120 and y 60 to 80, then hidden; (110, 70) lies inside it and
    // must show the background.
    PlaceCurrent(doc, 100, 60);
    doc.layers.GetCurrentLayer()->visible = 0;
    ASSERT_TRUE(doc.ExportImage(folder.At(L"flat.png").c_str()));
    CZVImage flat;
    ASSERT_TRUE(flat.LoadFile(folder.At(L"flat.png").c_str()));
    ASSERT_EQ(flat.GetWidth(), 200u);
    const RGBQUAD shown = documenttest::Top(flat, 15, 15);
    EXPECT_EQ(RGB(shown.rgbRed, shown.rgbGreen, shown.rgbBlue), RGB(255, 0, 255));
    const RGBQUAD hidden = documenttest::Top(flat, 110, 70);
    // The same point of an unchanged Quadrants background gives the colour expected there.
    const RGBQUAD background = documenttest::Top(Quadrants(200, 120), 110, 70);
    EXPECT_EQ(RGB(hidden.rgbRed, hidden.rgbGreen, hidden.rgbBlue),
              RGB(background.rgbRed, background.rgbGreen, background.rgbBlue));
    // Exporting into a folder that does not exist returns FALSE.
    EXPECT_FALSE(doc.ExportImage(folder.At(L"missing\\flat.png").c_str()));
}

// Templates written from shape layers, read back by the page maker's reader.
TEST(ProjectFile, SlotTemplatesReadBack)
{
    struct Case {
        // figure, outline and angle shape the slot, and extraLayers adds pictures under it.
        // alphaChannel and pageKind go to SaveSlotTemplate. The rest are the expected move and
        // transparent flags, slot angle in degrees, slot width and border.
        const char* what;
        int figure;
        int outline;
        float angle;
        int extraLayers;
        BOOL alphaChannel;
        int pageKind;
        int move, transparent;
        double degrees;
        int slotWidth;
        int border;
    };
    const double quarter = documenttest::kPi / 2;
    // Outline 4 gives slot width 96 and border 8, and outline 5 gives 94 and 10. One extra layer
    // marks the template to move, and a quarter turn reads as 90 degrees. Transparent is set only
    // with an alpha channel and page kind 0.
    const Case cases[] = {
        {"rectangle", SHAPE_RECTANGLE, 4, 0.0f, 0, FALSE, 1, 0, 0, 0.0, 96, 8},
        {"outline 5", SHAPE_RECTANGLE, 5, 0.0f, 0, FALSE, 1, 0, 0, 0.0, 94, 10},
        {"three layers move", SHAPE_ELLIPSE, 0, 0.0f, 1, FALSE, 1, 1, 0, 0.0, 100, 0},
        {"quarter turn", SHAPE_RECTANGLE, 0, float(quarter), 0, FALSE, 1, 0, 0, 90.0, 100, 0},
        {"transparent scene", SHAPE_RECTANGLE, 0, 0.0f, 0, TRUE, 0, 0, 1, 0.0, 100, 0},
        {"template page is not transparent", SHAPE_RECTANGLE, 0, 0.0f, 0, TRUE, 1, 0, 0, 0.0, 100, 0},
        {"scene without alpha", SHAPE_RECTANGLE, 0, 0.0f, 0, FALSE, 0, 0, 0, 0.0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        CLayerDocument doc;
        StartDocument(doc, 0.5f);
        for (int i = 0; i < c.extraLayers; ++i)
            ASSERT_TRUE(doc.AddImageLayer(Plain(5, 5, RGB(1, 2, 3)), FALSE));
        ShapeSettings shape;
        shape.shape = c.figure;
        shape.width = 100;
        shape.height = 60;
        shape.outlineWidth = c.outline;
        shape.outlineColour = RGB(0x11, 0x22, 0x33);
        shape.fillColour = RGB(0x44, 0x55, 0x66);
        ASSERT_TRUE(doc.AddShapeLayer(shape));
        CLayerInfo* layer = doc.layers.GetCurrentLayer();
        layer->angle = c.angle;
        layer->RenderShape();
        PlaceCurrent(doc, 20, 10);
        // Saved as page.png; the reader is then pointed at page.xml beside it.
        ASSERT_TRUE(doc.SaveSlotTemplate(folder.At(L"page.png").c_str(), c.alphaChannel, c.pageKind));

        PageTemplate page;
        auto slots = page.Lock();
        // Parsing and slot reads go through the view from page.Lock(), while the move and
        // transparent flags are read from page itself.
        ASSERT_TRUE(slots.ParseTemplate(folder.At(L"page.xml").c_str()));
        EXPECT_EQ(page.m_move.load(), c.move);
        EXPECT_EQ(page.m_transparent.load(), c.transparent);
        ASSERT_EQ(slots.GetSlotCount(), 1u);
        const TemplateSlot& slot = slots[0];
        EXPECT_NEAR(slot.record.angle, c.degrees, 1e-3);
        EXPECT_EQ(slot.record.width, c.slotWidth);
        EXPECT_EQ(slot.record.border, c.border);
        // Colours come back as opaque ARGB, so RGB(0x11, 0x22, 0x33) reads as 0xFF112233.
        EXPECT_EQ(slot.record.borderColour, 0xFF112233u);
        EXPECT_EQ(slot.record.fillColour, 0xFF445566u);
        // The slot box's left is the layer's drawn left in picture pixels, truncated to LONG, and
        // its width is the drawn picture's width.
        const LONG x = LONG((layer->drawOrigin.x - doc.canvasRect.left) / doc.zoom);
        EXPECT_EQ(slot.box.left, x);
        EXPECT_EQ(slot.box.right - slot.box.left, LONG(layer->displayed.GetWidth()));
        // Only an unturned rectangle has a fixed four-point path to check.
        if (c.figure == SHAPE_RECTANGLE && c.angle == 0.0f) {
            // The outline's corners, fitted to the slot's size and centred in its box.
            std::vector<ZVPOINTF> points(size_t(slot.path.GetPointCount()));
            ASSERT_EQ(points.size(), 4u);
            slot.path.GetPathPoints(points.data(), long(points.size()));
            // The slot is inset equally on every side. Outline 4 gives (100 - 96) / 2 = 2, so the
            // path is 96 wide and 60 - 4 = 56 high, centred in the box.
            const float inset = float(100 - c.slotWidth) / 2;
            const float boxWidth = float(slot.box.right - slot.box.left);
            const float left = (boxWidth - float(c.slotWidth)) / 2;
            EXPECT_NEAR(points[0].x, left, 0.01);
            EXPECT_NEAR(points[1].x, left + float(c.slotWidth), 0.01);
            EXPECT_NEAR(points[2].y - points[1].y, 60 - 2 * inset, 0.01);
        }
    }
    CLayerDocument doc;
    StartDocument(doc, 1.0f);
    // A target in a folder that does not exist makes SaveSlotTemplate fail.
    EXPECT_FALSE(doc.SaveSlotTemplate(L"Z:\\no\\such\\folder\\page.png", FALSE, 1));
}

// Earlier builds drew the letters of a double glow at its picture's corner, cutting the glow;
// they now stand half the glow in. A project from then keeps its letters where they were, and
// writes them back where earlier builds look for them. The picture is mirrored, flipped and
// turned after the letters are drawn: the letters moved in by as much the other way, or turned.
TEST(ProjectFile, TwinGlowLettersStayWhereEarlierBuildsPutThem)
{
    // cos and sin of 0.5, the Angle the turned rows store, used to turn the letters' 10 by 10
    // offset.
    const double a = 0.5, c = std::cos(a), s = std::sin(a);
    // Every row stores 40, 30 and the first layer's letters sit 10 in, so the plain row expects
    // 30, 20. Mirroring or flipping sends that axis's shift the other way, giving 50 or 40. A turn
    // of 0.5 moves the place by (10, 10) turned, about 40 - 3.98 and 30 - 13.57.
    const struct {
        const char* what;
        const wchar_t* attributes;
        float x, y;   // the picture's place read, in picture pixels, from 40, 30 stored
    } rows[] = {
        {"as drawn", L"", 30.0f, 20.0f},
        {"mirrored", L" fliph=\"true\"", 50.0f, 20.0f},
        {"flipped", L" flipv=\"true\"", 30.0f, 40.0f},
        {"mirrored and flipped", L" fliph=\"true\" flipv=\"true\"", 50.0f, 40.0f},
        {"turned", L" Angle=\"0.5\"", float(40 - (10 * c - 10 * s)), float(30 - (10 * s + 10 * c))},
        {"mirrored and turned", L" fliph=\"true\" Angle=\"0.5\"", float(40 - (-10 * c - 10 * s)), float(30 - (-10 * s + 10 * c))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Two text layers with the same place and thicknesses differing only in TextEffect, 6 then
        // 2, so only the first layer's effect can move it.
        const std::wstring layers = std::wstring(kBackground) + L"<Layer Type=\"2\" LocationX=\"40\" LocationY=\"30\"" +
            row.attributes + L"><WordArt FontName=\"Arial\" Height=\"-40\" TextEffect=\"6\""
            L" OutlineThickness1=\"6\" OutlineThickness2=\"14\">H</WordArt></Layer>"
            L"<Layer Type=\"2\" LocationX=\"40\" LocationY=\"30\"" + row.attributes +
            L"><WordArt FontName=\"Arial\" Height=\"-40\" TextEffect=\"2\""
            L" OutlineThickness1=\"6\" OutlineThickness2=\"14\">H</WordArt></Layer>";
        TempFolder folder;
        const std::wstring xml = WriteProjectXml(folder, layers);
        CLayerDocument doc;
        // Read at zoom 2, so places are compared in picture pixels through PicturePlace.
        StartDocument(doc, 2.0f);
        ASSERT_TRUE(doc.LoadProject(xml.c_str()));
        ASSERT_EQ(doc.layers.layers.size(), 3u);
        const CLayerInfo& glow = doc.layers.layers[1];
        const CLayerInfo& outline = doc.layers.layers[2];
        // Every row relies on this: the first layer's letters are offset 10 in.
        ASSERT_EQ(WordArtTextOffset(glow.wordArt), 10);
        EXPECT_NEAR(PicturePlace(doc, glow).x, row.x, 0.01) << "the picture moves out by as much as the letters moved in";
        EXPECT_NEAR(PicturePlace(doc, glow).y, row.y, 0.01);
        EXPECT_FLOAT_EQ(PicturePlace(doc, outline).x, 40.0f) << "a kind whose letters never moved stays";
        // Both layers write the place they were read from.
        ASSERT_TRUE(doc.SaveProject(folder.At(L"saved.kqd").c_str()));
        ASSERT_TRUE(UnzipToFolder(folder.At(L"saved.kqd").c_str(), folder.At(L"open").c_str()));
        const std::wstring written = FromUtf16(TempFolder::Get(folder.At(L"open\\main.xml")));
        std::vector<std::wstring> places;
        // Collects each layer's text from LocationX up to AngleX, the place attributes: the
        // background first, then the two text layers.
        for (size_t at = written.find(L"LocationX=\""); at != std::wstring::npos; at = written.find(L"LocationX=\"", at + 1))
            places.push_back(written.substr(at, written.find(L"AngleX", at) - at));
        ASSERT_EQ(places.size(), 3u);
        // The first layer writes back the same place the second, unmoved one writes, which is
        // where earlier builds look for the letters.
        EXPECT_EQ(places[1], places[2]);
        CLayerDocument again;
        // Read again at zoom 1 from the unpacked main.xml, the first text layer must land at the
        // same picture place as before saving.
        StartDocument(again, 1.0f);
        ASSERT_TRUE(again.LoadProject(folder.At(L"open\\main.xml").c_str()));
        EXPECT_NEAR(PicturePlace(again, again.layers.layers[1]).x, row.x, 0.01);
        EXPECT_NEAR(PicturePlace(again, again.layers.layers[1]).y, row.y, 0.01);
    }
}

// A text layer's size is its stored height read at 100 %, whatever the display's scale (this
// case runs at 144 dpi too); a positive height counts by its magnitude.
TEST(ProjectFile, TextLayerSizeIsTheSameAtEveryScale)
{
    const struct {
        int height;
        int fontSize;
    } cases[] = {{-48, 35}, {48, 35}, {-24, 17}};   // rounded as the renderer always has
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const std::wstring layers = std::wstring(kBackground) + L"<Layer Type=\"2\"><WordArt FontName=\"Arial\" Height=\"" +
                                    std::to_wstring(c.height) + L"\" TextEffect=\"4\">Hd</WordArt></Layer>";
        TempFolder folder;
        const std::wstring xml = WriteProjectXml(folder, layers);
        CLayerDocument doc;
        StartDocument(doc, 1.0f);
        ASSERT_TRUE(doc.LoadProject(xml.c_str()));
        ASSERT_EQ(doc.layers.layers.size(), 2u);
        const CLayerInfo& text = doc.layers.layers[1];
        EXPECT_EQ(text.wordArt.GetFontSize(), c.fontSize);
        // The drawn picture is at least as tall as the font size and wider than 8 pixels, so
        // letters were drawn.
        EXPECT_GE(text.displayed.GetHeight(), unsigned(c.fontSize)) << "letters drawn, not an empty picture";
        EXPECT_GT(text.displayed.GetWidth(), 8u);
    }
}

TEST(ProjectFile, OutlineText)
{
    // Path text writes M for the first point, L for each next one, three decimals and a closing z;
    // an empty point list gives empty text.
    EXPECT_EQ(PolygonOutlineText({{0, 0}, {10, 0}, {10, 5}}), L"M0.000,0.000 L10.000,0.000 L10.000,5.000z");
    EXPECT_EQ(PolygonOutlineText({}), L"");
    ShapeSettings rectangle;
    rectangle.width = 8;
    rectangle.height = 4;
    // A rectangle's outline runs from the top left through its width and height back to the left
    // edge.
    EXPECT_EQ(ShapeSlotOutlineText(rectangle), L"M0.000,0.000 L8.000,0.000 L8.000,4.000 L0.000,4.000z");
    // A library shape gives no outline text.
    rectangle.shape = SHAPE_FIRST_LIBRARY;
    EXPECT_EQ(ShapeSlotOutlineText(rectangle), L"");
}

} // namespace projectfiletest
