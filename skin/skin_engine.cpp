/*
 * Runs the skin: one engine at a time is reachable through g_engine, and frameProcedure routes
 * each attached window's messages to it. Pictures travel from resource or file bytes through
 * decodeBitmap (the skin's own decoder first, the system codecs after) into Pictures that keep
 * both the bytes and an owned bitmap. builtInPicture caches them by resource id and again by size,
 * redrawing glyphs sharp and scaling other pictures. SetTheme builds the theme picture, optionally
 * faded into the base colour by PrepareTexture, then recomposes and repaints the attached windows.
 * AttachWindow builds a WindowRecord with its caption buttons, registers it and only then
 * subclasses the window; CaptionCommand and runFromCaption carry out button clicks.
 */
#include "skin/skin_engine.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "res/resource_ids.h"
#include "skin/glyph_raster.h"
#include "skin/control_borders.h"
#include "skin/control_kinds.h"
#include "skin/painting_kit.h"
#include "skin/picture_pixels.h"
#include "skin/subclass.h"
#include "skin/tooltip.h"

namespace skin {

namespace {

// Set by the constructor and cleared by the destructor only while it still names that engine, so a
// newer engine's pointer survives an older one's destruction.
SkinEngine* g_engine = nullptr;

// PNG encoder of GDI+.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// altImageId is a second picture for the button's other state, 0 when there is none.
struct ButtonSpec {
    int kind;
    int imageId;
    int altImageId;
    const wchar_t* label;
};

// The order of this table is the order in which AttachWindow adds buttons, and so the order of the
// 1-based button indices and tooltip ids.
constexpr ButtonSpec kButtonSpecs[] = {
    {kHelp, IDR_CAPTION_HELP_PNG, 0, L"帮助"},
    {kMainMenu, IDR_CAPTION_MENU_PNG, 0, L"主菜单"},
    {kMinimize, IDR_CAPTION_MINIMIZE_PNG, 0, L"最小化"},
    {kMaximize, IDR_CAPTION_MAXIMIZE_PNG, IDR_CAPTION_RESTORE_PNG, L"最大化"},
    {kClose, IDR_CAPTION_CLOSE_PNG, 0, L"关闭"},
};

}  // namespace

// nullptr when no engine is alive.
SkinEngine* SkinEngine::current() { return g_engine; }

LRESULT CALLBACK frameProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Subclass* found = findSubclass(hwnd, frameProcedure);
    // The handler works on a copy of the entry, or on an empty Subclass when the window has none.
    const Subclass subclass = found ? *found : Subclass{};
    // Without an engine a skinned window passes everything on.
    const LRESULT result = g_engine ? g_engine->FrameWindowProc(hwnd, msg, wParam, lParam, subclass)
                                    : callPrevious(subclass.previous, hwnd, msg, wParam, lParam);
    // The entry is forgotten only after the call, so WM_NCDESTROY still reaches the previous
    // procedure through it.
    if (msg == WM_NCDESTROY) forgetSubclass(hwnd, frameProcedure);
    return result;
}

// The tick count seeds random_, which AverageColour passes to averageColour.
SkinEngine::SkinEngine() : random_(GetTickCount()) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    // The icon is looked up by number, then by name, then as IDI_APP at 16 x 16. The destructor
    // destroys whichever one was found.
    settings_.appIcon = LoadIconW(module, MAKEINTRESOURCEW(129));
    if (!settings_.appIcon) settings_.appIcon = LoadIconW(module, L"DEFAULT_ICON");
    if (!settings_.appIcon) {
        settings_.appIcon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 16, 16, 0));
    }
    // The button face colour stays the base colour until a theme sets another.
    settings_.baseColour = GetSysColor(COLOR_BTNFACE);
    g_engine = this;
    startControlKinds();
}

SkinEngine::~SkinEngine() {
    // Windows still skinned keep working: their procedure finds no engine
    // and passes everything on.
    registry_.clear();
    veils_.clear();
    families_.clear();
    builtInPictures_.clear();
    scaledPictures_.clear();
    stopControlKinds();
    settings_.themePicture = {};
    if (settings_.appIcon) DestroyIcon(settings_.appIcon);
    if (g_engine == this) g_engine = nullptr;
}

// Families are cached under the requested name. A missing name falls back to the generic
// sans-serif family, stored under that name, so later lookups return the fallback without
// retrying. If both fail, an empty owner is cached and nullptr is returned. The pointer belongs to
// the cache entry.
Gdiplus::GpFontFamily* SkinEngine::fontFamily(const std::wstring& name) {
    auto found = families_.find(name);
    if (found != families_.end()) return found->second.get();
    FontFamily family;
    gp::GdipCreateFontFamilyFromName(name.c_str(), nullptr, family.out());
    family.adopt();
    if (!family) {
        gp::GdipGetGenericFontFamilySansSerif(family.out());
        family.adopt();
    }
    return families_.emplace(name, std::move(family)).first->second.get();
}

// ---------------------------------------------------------------- pictures

namespace {

// The pixels as an owned 32-bit ARGB bitmap.
Bitmap bitmapFromPixels(const PicturePixels& pixels) {
    // Creates a 32-bit ARGB bitmap and copies the rows in under a write lock. If creating or
    // locking fails, the bitmap is released and an empty one is returned.
    Bitmap bitmap;
    gp::GdipCreateBitmapFromScan0(pixels.width, pixels.height, 0, PixelFormat32bppARGB, nullptr, bitmap.out());
    bitmap.adopt();
    const Gdiplus::GpRect all(0, 0, pixels.width, pixels.height);
    Gdiplus::BitmapData data{};
    if (!bitmap || gp::GdipBitmapLockBits(bitmap.get(), &all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB,
                                          &data) != Gdiplus::Ok) {
        bitmap.reset();
        return bitmap;
    }
    // Rows are copied one at a time because the locked Stride need not equal width * 4. Example: a
    // width of 26 copies 104 bytes per row.
    const size_t rowBytes = static_cast<size_t>(pixels.width) * sizeof(std::uint32_t);
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                    pixels.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.width), rowBytes);
    }
    // Unlocking is what writes the copied pixels into the bitmap.
    gp::GdipBitmapUnlockBits(bitmap.get(), &data);
    return bitmap;
}

// Formats of the system's codecs only (TIFF, icons, metafiles…), copied
// into an owned 32-bit bitmap: the stream can go.
Bitmap bitmapFromCodec(std::span<const BYTE> bytes) {
    Bitmap owned;
    // The memory stream gets its own copy of the bytes. The source bitmap is drawn into `owned`,
    // so `owned` does not depend on the stream or the source once they are released on return.
    const ComPointer<IStream> stream(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
    if (!stream) return owned;
    Bitmap source;
    gp::GdipCreateBitmapFromStream(stream.get(), source.out());
    source.adopt();
    UINT w = 0, h = 0;
    if (source) {
        gp::GdipGetImageWidth(source.image(), &w);
        gp::GdipGetImageHeight(source.image(), &h);
    }
    // A failed decode or a zero-sized picture both give an empty bitmap.
    if (!w || !h) return owned;
    gp::GdipCreateBitmapFromScan0(static_cast<INT>(w), static_cast<INT>(h), 0, PixelFormat32bppARGB, nullptr,
                                  owned.out());
    owned.adopt();
    if (!owned) return owned;
    Graphics g;
    gp::GdipGetImageGraphicsContext(owned.image(), g.out());
    g.adopt();
    // Drawing at the picture's own size into the ARGB bitmap converts it to 32-bit ARGB.
    gp::GdipDrawImageRectI(g.get(), source.image(), 0, 0, static_cast<INT>(w), static_cast<INT>(h));
    return owned;
}

}  // namespace

Bitmap decodeBitmap(std::span<const BYTE> bytes) {
    // Empty input, or input too large for the UINT size the memory stream takes, gives an empty
    // bitmap without trying either decoder.
    if (bytes.empty() || bytes.size() > UINT_MAX) return {};
    if (const auto pixels = decodePicturePixels(bytes)) return bitmapFromPixels(*pixels);
    return bitmapFromCodec(bytes);
}

bool decodePicture(Picture& picture) {
    picture.decoded = decodeBitmap(picture.bytes);
    // Width and height are cleared before the check, so a failed decode leaves a 0 x 0 picture
    // with no bitmap.
    picture.width = picture.height = 0;
    if (!picture.decoded) return false;
    UINT w = 0, h = 0;
    gp::GdipGetImageWidth(picture.decoded.image(), &w);
    gp::GdipGetImageHeight(picture.decoded.image(), &h);
    picture.width = static_cast<int>(w);
    picture.height = static_cast<int>(h);
    return true;
}

Picture pictureFrom(const std::vector<BYTE>& bytes) {
    // The picture keeps a copy of the encoded bytes next to its decoded bitmap.
    Picture picture;
    picture.bytes = bytes;
    decodePicture(picture);
    return picture;
}

std::vector<BYTE> encodePng(Gdiplus::GpImage* image) {
    std::vector<BYTE> bytes;
    if (!image) return bytes;
    ComPointer<IStream> stream;
    // The HGLOBAL behind the stream is freed with the stream, so the bytes must be read out before
    // returning.
    if (CreateStreamOnHGlobal(nullptr, TRUE, stream.out()) != S_OK) return bytes;
    if (gp::GdipSaveImageToStream(image, stream.get(), &kPngEncoder, nullptr) == Gdiplus::Ok) {
        STATSTG stat{};
        stream->Stat(&stat, STATFLAG_NONAME);
        bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
        LARGE_INTEGER zero{};
        // Saving leaves the stream positioned at its end, so it is rewound before reading. The
        // vector is then trimmed to the count actually read.
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        ULONG read = 0;
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
        bytes.resize(read);
    }
    return bytes;
}

HBITMAP createMemoryBitmap(int width, int height) {
    // A bottom-up 32-bit section, zero-filled by the system: what the
    // graphics library makes from an empty ARGB bitmap, without building and
    // copying one first (a window-sized one cost some 30 ms under Wine).
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    // Non-positive sizes become 1, so the section is never empty. A positive height makes it
    // bottom-up. The caller owns the returned HBITMAP.
    info.bmiHeader.biWidth = width > 0 ? width : 1;
    info.bmiHeader.biHeight = height > 0 ? height : 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

std::vector<BYTE> resourceBytes(int id) {
    HMODULE module = GetModuleHandleW(nullptr);
    // Only RCDATA resources of the executable are searched. A missing or unloadable resource gives
    // an empty vector, and a found one is copied into an owned vector.
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
    if (!info) return {};
    HGLOBAL loaded = LoadResource(module, info);
    const auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes) return {};
    return std::vector<BYTE>(bytes, bytes + SizeofResource(module, info));
}

COLORREF SkinEngine::AverageColour(Gdiplus::GpBitmap* picture) {
    // A null picture averages to 0.
    if (!picture) return 0;
    UINT w = 0, h = 0;
    gp::GdipGetImageWidth(reinterpret_cast<Gdiplus::GpImage*>(picture), &w);
    gp::GdipGetImageHeight(reinterpret_cast<Gdiplus::GpImage*>(picture), &h);
    return averageColour(
        static_cast<int>(w), static_cast<int>(h),
        [picture](int x, int y) {
            Gdiplus::ARGB colour = 0;
            gp::GdipBitmapGetPixel(picture, x, y, &colour);
            // The sampler drops alpha and passes only the colour bits on to averageColour.
            return static_cast<std::uint32_t>(colour & 0x00FFFFFF);
        },
        random_);
}

// Copies the picture into a new ARGB bitmap, overlays gradients that go from transparent to opaque
// `colour` on one side band and along the bottom, and returns the result encoded as PNG, ready for
// pictureFrom. An empty vector means failure.
std::vector<BYTE> SkinEngine::PrepareTexture(Gdiplus::GpBitmap* picture, int mode, COLORREF colour) {
    if (!picture) return {};
    UINT w = 0, h = 0;
    gp::GdipGetImageWidth(reinterpret_cast<Gdiplus::GpImage*>(picture), &w);
    gp::GdipGetImageHeight(reinterpret_cast<Gdiplus::GpImage*>(picture), &h);
    const int W = static_cast<int>(w), H = static_cast<int>(h);
    Bitmap texture;
    gp::GdipCreateBitmapFromScan0(W, H, 0, PixelFormat32bppARGB, nullptr, texture.out());
    texture.adopt();
    if (!texture) return {};
    {
        Graphics g;
        gp::GdipGetImageGraphicsContext(texture.image(), g.out());
        g.adopt();
        gp::GdipDrawImageRectI(g.get(), reinterpret_cast<Gdiplus::GpImage*>(picture), 0, 0, W, H);
        const TextureBands bands = textureBands(mode, W, H);
        const auto q = static_cast<float>(bands.q);
        // textureBands gives the band positions. A q of 0 or less means no fade at all, and the
        // copied picture is encoded unchanged.
        if (bands.q > 0) {
            // kPictureFadedRight puts the opaque end at x = 0, fading out by x = q, so the picture
            // shows to the right; other modes put the opaque end at x = W. The bottom band always
            // reaches full colour at y = H.
            Brush side = mode == kPictureFadedRight
                             ? horizontalGradient(0, q, 0, argb(colour, 255), argb(colour, 0))
                             : horizontalGradient(static_cast<float>(W) - q, static_cast<float>(W), 0, argb(colour, 0),
                                                  argb(colour, 255));
            gp::GdipFillRectangleI(g.get(), side.get(), bands.sideX, 0, bands.sideWidth, H);
            Brush bottom = verticalGradient(0, static_cast<float>(H) - q, static_cast<float>(H), argb(colour, 0),
                                            argb(colour, 255));
            gp::GdipFillRectangleI(g.get(), bottom.get(), 0, bands.bottomY, W, bands.bottomHeight);
        }
    }
    return encodePng(texture.image());
}

const Picture& SkinEngine::builtInPicture(int resourceId) {
    auto found = builtInPictures_.find(resourceId);
    if (found == builtInPictures_.end()) {
        // A missing or undecodable resource is cached too, as an empty picture, so it is looked up
        // only once.
        found = builtInPictures_.emplace(resourceId, pictureFrom(resourceBytes(resourceId))).first;
    }
    return found->second;
}

Picture scaledPicture(const Picture& natural, int width, int height) {
    Picture scaled;
    scaled.bytes = natural.bytes;
    // Width and height are set only when the bitmap is created; otherwise the picture has bytes
    // but no bitmap.
    gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, scaled.decoded.out());
    scaled.decoded.adopt();
    if (scaled.decoded) {
        Graphics g;
        gp::GdipGetImageGraphicsContext(scaled.decoded.image(), g.out());
        g.adopt();
        ImageAttributes edges;
        gp::GdipCreateImageAttributes(edges.out());
        edges.adopt();
        // The edge pixels are held, not blended with transparency beyond them.
        if (edges) gp::GdipSetImageAttributesWrapMode(edges.get(), Gdiplus::WrapModeTileFlipXY, 0, FALSE);
        // Bicubic sampling with half-pixel offset maps pixel centres to pixel centres when the
        // picture is stretched.
        gp::GdipSetInterpolationMode(g.get(), Gdiplus::InterpolationModeHighQualityBicubic);
        gp::GdipSetPixelOffsetMode(g.get(), Gdiplus::PixelOffsetModeHalf);
        gp::GdipDrawImageRectRectI(g.get(), natural.decoded.image(), 0, 0, width, height, 0, 0, natural.width,
                                   natural.height, Gdiplus::UnitPixel, edges.get(), nullptr, nullptr);
        scaled.width = width;
        scaled.height = height;
    }
    return scaled;
}

const Picture& pictureAtSize(const Picture& natural, Picture& kept, int width, int height) {
    // The natural picture is returned when it has no bitmap, when the size is not positive or when
    // the size already matches. The caller's `kept` must outlive any reference returned to it.
    if (!natural.decoded || width <= 0 || height <= 0 || (width == natural.width && height == natural.height)) {
        return natural;
    }
    // The scaled copy is rebuilt only when the size changes.
    if (!kept.decoded || kept.width != width || kept.height != height) kept = scaledPicture(natural, width, height);
    return kept;
}

namespace {

// The glyph a built-in picture shows, for those drawn anew at other sizes.
std::optional<Glyph> glyphOf(int resourceId) {
    switch (resourceId) {
    case IDR_CAPTION_HELP_PNG:
        return Glyph::Help;
    case IDR_CAPTION_MENU_PNG:
        return Glyph::Menu;
    case IDR_CAPTION_MINIMIZE_PNG:
        return Glyph::Minimize;
    case IDR_CAPTION_MAXIMIZE_PNG:
        return Glyph::Maximize;
    case IDR_CAPTION_RESTORE_PNG:
        return Glyph::Restore;
    case IDR_CAPTION_CLOSE_PNG:
        return Glyph::Close;
    case IDR_CHECK_BOX_UNCHECKED_PNG:
        return Glyph::CheckBox;
    case IDR_CHECK_BOX_CHECKED_PNG:
        return Glyph::CheckMark;
    case IDR_UPDOWN_UP_PNG:
        return Glyph::ArrowUp;
    case IDR_UPDOWN_DOWN_PNG:
        return Glyph::ArrowDown;
    case IDR_UPDOWN_LEFT_PNG:
        return Glyph::ArrowLeft;
    case IDR_UPDOWN_RIGHT_PNG:
        return Glyph::ArrowRight;
    }
    // Every other id gives nullopt, and builtInPicture scales that picture as a bitmap instead.
    return std::nullopt;
}

}  // namespace

// At its own size the picture is the bitmap; at another (a DPI above 96) a
// glyph is drawn anew at that size, sharp, and any other picture is scaled
// with a good filter; either is made once per size.
const Picture& SkinEngine::builtInPicture(int resourceId, int width, int height) {
    const Picture& natural = builtInPicture(resourceId);
    // The natural size returns the cached bitmap without creating a size entry.
    if (width == natural.width && height == natural.height) return natural;
    // operator[] creates an empty entry the first time a size is asked for.
    Picture& kept = scaledPictures_[std::make_tuple(resourceId, width, height)];
    if (const std::optional<Glyph> glyph = glyphOf(resourceId); glyph && width > 0 && height > 0) {
        // A glyph is drawn once per size. Example: Close (38 x 18) at 150 % asks for 57 x 27 and
        // gets drawGlyph(Close, 57, 27). If the bitmap cannot be made, the entry stays empty and
        // the next call tries again.
        if (!kept.decoded) {
            kept.decoded = bitmapFromPixels(drawGlyph(*glyph, width, height));
            kept.width = width;
            kept.height = height;
        }
        return kept;
    }
    // Non-glyph pictures, and glyph requests with a non-positive size, go through pictureAtSize.
    return pictureAtSize(natural, kept, width, height);
}

// ---------------------------------------------------------------- settings

void SkinEngine::SetTheme(const ThemeArgs& args) {
    // With neither a picture nor a base colour, only the theme colour changes: the current picture
    // and base colour stay, and no window is repainted.
    backdropChanged();
    settings_.themeColour = args.themeColour;
    const bool picture = !args.fileName.empty() || !args.pictureBytes.empty();
    if (!picture && !args.baseColour) {
        // A theme colour of 0xFFFFFFFF makes the theme colour follow the base colour.
        if (args.themeColour == 0xFFFFFFFF) settings_.themeColour = settings_.baseColour;
        return;
    }
    if (picture) {
        Picture source;
        if (!args.fileName.empty()) {
            // A file is loaded and re-encoded as PNG, so source.bytes holds encoded bytes on both
            // paths. A file that fails to load leaves empty bytes and an undecoded picture.
            Image loaded;
            gp::GdipLoadImageFromFile(args.fileName.c_str(), loaded.out());
            loaded.adopt();
            source.bytes = encodePng(loaded.get());
        } else {
            source.bytes = args.pictureBytes;
        }
        decodePicture(source);
        // The base colour must be settled first, since faded modes blend the picture into it.
        settings_.baseColour = args.baseColour ? *args.baseColour : AverageColour(source.decoded.get());
        settings_.pictureMode = args.pictureMode;
        if (isFadedPictureMode(args.pictureMode)) {
            settings_.themePicture =
                pictureFrom(PrepareTexture(source.decoded.get(), args.pictureMode, settings_.baseColour));
        } else {
            settings_.themePicture = std::move(source);
        }
    } else {
        settings_.themePicture = {};
        // A colour-only theme drops the picture.
        settings_.baseColour = args.baseColour ? *args.baseColour : GetSysColor(COLOR_BTNFACE);
    }
    if (args.themeColour == 0xFFFFFFFF) settings_.themeColour = settings_.baseColour;
    // Registry indices run from 1. Every record loses its cached background and frame layer; only
    // visible windows are recomposed and invalidated.
    for (int i = 1; i <= registry_.size(); ++i) {
        record(i)->scaledBackground = {};  // a new picture may reuse the old one's address
        record(i)->frameLayer.reset();
        HWND hwnd = record(i)->hwnd;
        if (!IsWindowVisible(hwnd)) continue;
        // The window is recomposed before it is invalidated, so its next paint uses the new theme.
        // Children are invalidated with erase.
        ComposeWindow(i, nullptr, false);
        InvalidateRect(hwnd, nullptr, FALSE);
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (IsWindowVisible(child)) InvalidateRect(child, nullptr, TRUE);
        }
        // Headers of list views are not direct children.
        for (const ListViewEntry& header : record(i)->listViewEntries) {
            if (header.hwnd) InvalidateRect(header.hwnd, nullptr, FALSE);
        }
    }
}

void SkinEngine::SetOptions(bool skinChildren, std::optional<int> veilAlpha, int trackBarStyle) {
    backdropChanged();
    settings_.skinChildren = skinChildren;
    settings_.veilEnabled = veilAlpha.has_value();
    // The veil is on only when an alpha is given, clamped so 300 becomes 255. Without one, the
    // stored alpha resets to 160. Attached windows are not repainted here.
    settings_.veilAlpha = veilAlpha ? std::clamp(*veilAlpha, 0, 255) : 160;
    settings_.trackBarStyle = trackBarStyle;
}

// ---------------------------------------------------------------- attach

void SkinEngine::addTooltips(WindowRecord& r) {
    Tooltip tips = Tooltip::create(r.hwnd);
    r.tipWindow = tips.window();
    // Tool ids are the button positions plus 1, matching the 1-based button indices CaptionCommand
    // takes.
    for (size_t n = 0; n < r.buttonArt.size(); ++n) tips.addTool({}, r.buttonArt[n].label, n + 1);
}

bool SkinEngine::AttachWindow(HWND hwnd, int captionHeight, const AttachOptions& options) {
    // Rejects null handles, dead windows and windows already registered; indexOf returns 0 for a
    // window it does not hold.
    if (!hwnd || !IsWindow(hwnd) || registry_.indexOf(hwnd) != 0) return false;
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    RECT client;
    GetClientRect(hwnd, &client);
    // The strip margin is engine-wide and is reset on each attach.
    stripMargin_ = kStripMargin;
    auto r = std::make_unique<WindowRecord>();
    r->hwnd = hwnd;
    r->captionHeight = r->captionHeightAt96 = effectiveCaptionHeight(captionHeight);
    r->helpButton = options.helpButton;
    r->menuButton = options.menuButton;
    r->hasMinimize = (style & WS_MINIMIZEBOX) != 0;
    r->hasMaximize = (style & WS_MAXIMIZEBOX) != 0;
    r->showTitle = options.showTitle;
    r->captionGloss = options.captionGloss;
    r->framed = options.framed;
    r->resizable = options.resizable;
    r->maxTrack = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The window's own picture mode falls back to the engine's current picture mode.
    r->ownPictureMode = options.ownPictureMode.value_or(settings_.pictureMode);
    if (!options.ownPicture.empty()) {
        Picture source = pictureFrom(options.ownPicture);
        // Unlike SetTheme, the window's own picture always takes its back colour from the
        // picture's average.
        r->ownBackColour = AverageColour(source.decoded.get());
        if (isFadedPictureMode(r->ownPictureMode)) {
            r->ownPicture = pictureFrom(PrepareTexture(source.decoded.get(), r->ownPictureMode, r->ownBackColour));
        } else {
            r->ownPicture = std::move(source);
        }
    }
    // Close is always added; the other buttons follow the options and the style bits, in table
    // order. Example: a window with both boxes and neither help nor menu gets Minimize, Maximize
    // and Close as buttons 1 to 3.
    for (const ButtonSpec& spec : kButtonSpecs) {
        const bool wanted = (spec.kind == kHelp && r->helpButton) || (spec.kind == kMainMenu && r->menuButton) ||
                            (spec.kind == kMinimize && r->hasMinimize) || (spec.kind == kMaximize && r->hasMaximize) ||
                            spec.kind == kClose;
        if (!wanted) continue;
        r->buttons.push_back(buttonOfKind(spec.kind));
        CaptionButtonArt art;
        art.image = pictureFrom(resourceBytes(spec.imageId));
        if (spec.altImageId) art.altImage = pictureFrom(resourceBytes(spec.altImageId));
        art.imageId = spec.imageId;
        art.altImageId = spec.altImageId;
        art.label = spec.label;
        r->buttonArt.push_back(std::move(art));
    }
    r->strip = initialStrip(r->buttons, client.right, stripMargin_);
    SetWindowLongW(hwnd, GWL_STYLE, style | WS_SYSMENU);
    // The reference is taken before the unique_ptr moves into the registry; the record itself
    // stays where it is.
    WindowRecord& record = *r;
    const int index = registry_.add(std::move(r));
    backdropChanged();
    addTooltips(record);
    LayoutCaptionButtons(index);
    // The status font and glow are set before SetStatusBar. LayoutStatusBar runs whether or not a
    // status bar was asked for.
    if (options.statusBarHeight > 0) {
        record.statusGlowColour = 0x00FFFFFF;
        record.statusFontName = L"宋体";
        record.statusFontSize = 12;
        SetStatusBar(index, options.statusBarHeight, options.statusPanelWidths, true);
    }
    LayoutStatusBar(index);
    record.attached = true;
    record.recomposeNeeded = true;
    // The index property and the subclass are installed only after the record is complete, so
    // messages reaching frameProcedure find a finished record.
    setIndexProperty(hwnd, kPropIndex, index);
    record.previous = installSubclass(hwnd, frameProcedure, {nullptr, 0, index, 0}).previous;
    // The previous procedure is kept both in the record and as a window property.
    SetPropW(hwnd, kPropPreviousProc, reinterpret_cast<HANDLE>(record.previous));
    runControlHooks(*this, index, hwnd);
    return true;
}

void SkinEngine::CaptionCommand(int windowIndex, int buttonIndex) {
    WindowRecord* r = record(windowIndex);
    // Button indices are 1-based; an index out of range is ignored.
    if (!r || buttonIndex < 1 || buttonIndex > static_cast<int>(r->buttons.size())) return;
    const size_t n = static_cast<size_t>(buttonIndex - 1);
    HWND hwnd = r->hwnd;
    switch (r->buttons[n].kind) {
    case kClose:
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case kMaximize:
        // The flags change before the command is sent, so they already hold the new state while
        // the window handles it.
        r->recomposeNeeded = true;
        if (r->maximized) {
            r->minimized = r->maximized = false;
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        } else {
            r->maximized = true;
            r->minimized = false;
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        }
        break;
    case kMinimize:
        r->minimized = true;
        // Minimize only sets the flag. maximized is left as it was.
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case kMainMenu:
        runFromCaption(windowIndex, r->menuHandler);
        break;
    case kHelp:
        runFromCaption(windowIndex, r->helpHandler);
        break;
    case kUserButton:
        runFromCaption(windowIndex, r->buttonArt[n].handler);
        break;
    default:
        break;
    }
}

// A caption button's handler may open a menu or a window with a modal loop
// of its own, which takes the mouse away without a leave notice: the
// button's tooltip goes first (it would stand over the menu), and the button
// fades back to rest afterwards when the mouse is no longer over it.
void SkinEngine::runFromCaption(int windowIndex, const std::function<void()>& handler) {
    WindowRecord* r = record(windowIndex);
    // Nothing happens for a missing record or an empty handler, and then the tooltip is not
    // touched.
    if (!r || !handler) return;
    if (r->tipWindow) {
        SendMessageW(r->tipWindow, TTM_POP, 0, 0);
        SendMessageW(r->tipWindow, TTM_ACTIVATE, FALSE, 0);
    }
    HWND hwnd = r->hwnd;
    const std::function<void()> run = handler;  // the record may change while it runs
    run();
    // Returns if the window is gone, or if the index now names a different record, since `r` may
    // no longer be valid.
    if (record(windowIndex) != r || !IsWindow(hwnd)) return;
    if (r->tipWindow) SendMessageW(r->tipWindow, TTM_ACTIVATE, TRUE, 0);
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(hwnd, &cursor);
    // On a framed window, if the mouse is still over the same button that was hovered, the hover
    // is kept and no fade starts.
    if (r->framed && HitTestCaptionButtons(windowIndex, cursor.x, cursor.y) == hoverIndex_ && hoverIndex_ >= 1) return;
    hoverIndex_ = 0;
    drawFadeSteps(windowIndex, r->fades.mouseLeave());
    // The timer's id is the window handle itself, and it fires every 20 ms.
    SetTimer(hwnd, reinterpret_cast<UINT_PTR>(hwnd), 20, nullptr);  // the fade out
}

void SkinEngine::SetHelpHandler(HWND hwnd, std::function<void()> handler) {
    // The handler is dropped when record finds no entry for the window.
    if (WindowRecord* r = record(registry_.indexOf(hwnd))) r->helpHandler = std::move(handler);
}

void SkinEngine::SetMenuHandler(HWND hwnd, std::function<void()> handler) {
    if (WindowRecord* r = record(registry_.indexOf(hwnd))) r->menuHandler = std::move(handler);
}

int taskbarHeight() {
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    RECT rc;
    // This is the height of the tray window's rectangle.
    if (tray && GetWindowRect(tray, &rc)) return rc.bottom - rc.top;
    // No taskbar window (as under Wine without a desktop): the work area.
    RECT work;
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        // Example: a screen 1080 pixels high with a work area ending at 1040 gives 40. The result
        // is never negative, and it is 0 when neither source answers.
        return std::max(0L, GetSystemMetrics(SM_CYSCREEN) - work.bottom);
    }
    return 0;
}

}  // namespace skin
