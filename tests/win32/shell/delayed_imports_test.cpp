// The functions whose DLLs load on first use, each called once through the
// same delay-import libraries the programs link. A lost stub sends the first
// call to address 0, and only in one of the two builds: every function is
// called here, so the build that has the fault fails this test.
#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>
#include <wincrypt.h>

#include <set>
#include <sstream>
#include <string>

namespace {

// The functions the build lists for loading on first use (cmake/delay).
std::set<std::string> delayedFunctions() {
    std::set<std::string> names;
    std::istringstream list(RPGITEM_DELAYED_FUNCTIONS);
    for (std::string name; std::getline(list, name, ',');) {
        if (!name.empty()) names.insert(name);
    }
    return names;
}

class DelayedImports : public testing::Test {
protected:
    // Records that `name` was called; `answered` is what its result must show.
    void called(const char* name, bool answered) {
        calls_.insert(name);
        EXPECT_TRUE(answered) << name;
    }
    std::set<std::string> calls_;
};

TEST_F(DelayedImports, EveryFunctionLoadedOnFirstUseAnswersItsFirstCall) {
    OPENFILENAMEW noSize{};
    called("GetOpenFileNameW", !GetOpenFileNameW(&noSize));
    called("GetSaveFileNameW", !GetSaveFileNameW(&noSize));

    BYTE secret[] = {'p', 'w', 0xE4};
    DWORD length = 0;
    called("CryptBinaryToStringA", CryptBinaryToStringA(secret, sizeof secret, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF,
                                                        nullptr, &length) &&
                                       length > 0);
    std::string text(length, '\0');
    ASSERT_TRUE(CryptBinaryToStringA(secret, sizeof secret, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, text.data(),
                                     &length));
    DWORD decoded = 0;
    called("CryptStringToBinaryA",
           CryptStringToBinaryA(text.c_str(), 0, CRYPT_STRING_BASE64, nullptr, &decoded, nullptr, nullptr) &&
               decoded == sizeof secret);
    DATA_BLOB plain{sizeof secret, secret}, sealed{}, opened{};
    called("CryptProtectData",
           CryptProtectData(&plain, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &sealed));
    called("CryptUnprotectData",
           CryptUnprotectData(&sealed, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &opened) &&
               opened.cbData == sizeof secret && opened.pbData[2] == 0xE4);
    LocalFree(sealed.pbData);
    LocalFree(opened.pbData);

    const std::set<std::string> delayed = delayedFunctions();
    for (const std::string& name : delayed) {
        EXPECT_TRUE(calls_.count(name)) << name << " loads its DLL on first use but is never called here";
    }
    for (const std::string& name : calls_) {
        EXPECT_TRUE(delayed.count(name)) << name << " is called here but not loaded on first use";
    }
}

}  // namespace
