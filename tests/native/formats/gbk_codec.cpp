/*
 * Converts between code page 936 bytes and UTF-8 for the tests. On Windows it goes through UTF-16
 * with MultiByteToWideChar and WideCharToMultiByte; elsewhere it uses iconv's GBK. Both branches
 * provide one convert(text, toGbk, exact) that returns nullopt on failure, and the three public
 * functions only choose direction and strictness. Only fromUtf8 may replace characters rather than
 * fail.
 */
#include "tests/native/formats/gbk_codec.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace gbk_codec {
namespace {

#ifdef _WIN32
constexpr UINT kGbk = 936;

std::optional<std::wstring> wide(UINT codePage, std::string_view text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    // The first call, with no buffer, only measures the result. MB_ERR_INVALID_CHARS turns invalid
    // input bytes into a failure instead of a replacement character.
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, out.data(), length);
    return out;
}

std::optional<std::string> narrow(UINT codePage, const std::wstring& text, bool exact) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    BOOL lossy = FALSE;
    // The used-default-char flag must be null for CP_UTF8, which rejects it; for code page 936 it
    // reports whether any character was replaced.
    BOOL* lossyFlag = codePage == CP_UTF8 ? nullptr : &lossy;
    const int length = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, lossyFlag);
    if (length <= 0 || (exact && lossy)) return std::nullopt;
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, out.data(), length, nullptr, nullptr);
    return out;
}

std::optional<std::string> convert(std::string_view text, bool toGbk, bool exact) {
    const auto middle = wide(toGbk ? CP_UTF8 : kGbk, text);
    if (!middle) return std::nullopt;
    return narrow(toGbk ? kGbk : CP_UTF8, *middle, exact);
}
#else
std::optional<std::string> convert(std::string_view text, bool toGbk, bool exact) {
    iconv_t cd = toGbk ? iconv_open("GBK", "UTF-8") : iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in(text), out(text.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    bool failed = false;
    // iconv converts as far as it can, then returns -1 at a sequence it cannot convert, leaving
    // inPtr on that sequence.
    while (inLeft > 0 && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        // Exact mode, and every conversion toward UTF-8, gives up at the first such point.
        if (exact || !toGbk) {
            failed = true;
            break;
        }
        // Step over the whole UTF-8 character the other side cannot hold.
        *outPtr++ = '?';
        --outLeft;
        // Continuation bytes have 10 as their top two bits, so a three-byte character advances
        // inPtr by 3 behind a single '?'.
        do {
            ++inPtr;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*inPtr) & 0xC0) == 0x80);
    }
    iconv_close(cd);
    if (failed) return std::nullopt;
    // outLeft is the room left unused, so this trims the buffer to the bytes written.
    out.resize(out.size() - outLeft);
    return out;
}
#endif

}  // namespace

std::optional<std::string> toUtf8(std::string_view gbk) { return convert(gbk, false, true); }

// When conversion still fails, for example if the converter cannot be opened, the result is an
// empty string.
std::string fromUtf8(std::string_view utf8) { return convert(utf8, true, false).value_or(std::string()); }

std::optional<std::string> fromUtf8Exact(std::string_view utf8) { return convert(utf8, true, true); }

}  // namespace gbk_codec
