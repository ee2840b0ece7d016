// An update server for the update program under test, shared by the whole-program tests.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include <string>

namespace zbtest {

// An update server on 127.0.0.1 that takes the connection and never answers, so the update
// program waits on its first step until it is told to stop. Its server list names it.
class SilentUpdateServer {
 public:
  SilentUpdateServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(socket_, 4);
    int length = sizeof address;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    std::string host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    const char* key = "Software\\Orvandel Labs, Inc.\\ZBUpdate\\FTP Servers";
    DWORD one = 1, zero = 0;
    RegSetKeyValueA(HKEY_CURRENT_USER, key, "Count", REG_DWORD, &one, sizeof one);
    RegSetKeyValueA(HKEY_CURRENT_USER, key, "StartServer", REG_DWORD, &zero, sizeof zero);
    RegSetKeyValueA(HKEY_CURRENT_USER, key, "Server0", REG_SZ, host.c_str(),
                    static_cast<DWORD>(host.size() + 1));
  }
  ~SilentUpdateServer() {
    closesocket(socket_);
    WSACleanup();
  }

 private:
  SOCKET socket_;
};

}  // namespace zbtest
