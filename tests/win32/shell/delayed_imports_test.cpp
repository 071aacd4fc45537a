// The functions whose DLLs load on first use, each called once through the
// same delay-import libraries the programs link. A lost stub sends the first
// call to address 0, and only in one of the two builds: every function is
// called here, so the build that has the fault fails this test.
#include <winsock2.h>
#include <ws2tcpip.h>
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

    WSADATA winsock{};
    called("WSAStartup", WSAStartup(MAKEWORD(2, 2), &winsock) == 0);
    ADDRINFOW hints{};
    hints.ai_flags = AI_NUMERICHOST;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    called("GetAddrInfoW", GetAddrInfoW(L"127.0.0.1", L"9", &hints, &found) == 0 && found != nullptr);
    ASSERT_TRUE(found);
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    called("socket", s != INVALID_SOCKET);
    const BOOL on = TRUE;
    called("setsockopt",
           setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) == 0);
    int type = 0, typeSize = sizeof type;
    called("getsockopt",
           getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &typeSize) == 0 && type == SOCK_STREAM);
    u_long blocking = 0;
    called("ioctlsocket", ioctlsocket(s, FIONBIO, &blocking) == 0);
    // Nothing listens on the discard port here: refused at once.
    const int connected = connect(s, found->ai_addr, static_cast<int>(found->ai_addrlen));
    called("connect", connected == 0 || connected == SOCKET_ERROR);
    called("WSAGetLastError", connected == 0 || WSAGetLastError() == WSAECONNREFUSED);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    called("__WSAFDIsSet", __WSAFDIsSet(s, &readable) != 0);
    timeval none{0, 0};
    const int ready = select(0, &readable, nullptr, nullptr, &none);
    called("select", ready != SOCKET_ERROR && (ready == 1) == (__WSAFDIsSet(s, &readable) != 0));
    char byte = 'x';
    called("send", connected == 0 ? send(s, &byte, 1, 0) == 1 : send(s, &byte, 1, 0) == SOCKET_ERROR);
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    called("recv", recv(s, &byte, 1, 0) <= 0);  // nothing to read on a refused connection
    called("closesocket", closesocket(s) == 0);
    FreeAddrInfoW(found);
    called("FreeAddrInfoW", true);

    const std::set<std::string> delayed = delayedFunctions();
    for (const std::string& name : delayed) {
        EXPECT_TRUE(calls_.count(name)) << name << " loads its DLL on first use but is never called here";
    }
    for (const std::string& name : calls_) {
        EXPECT_TRUE(delayed.count(name)) << name << " is called here but not loaded on first use";
    }
}

}  // namespace
