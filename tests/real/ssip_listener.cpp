// ssip_listener SOCKET OUT: a speech-dispatcher stand-in on a Unix socket, answering the speech
// protocol (SSIP) as the service does and writing each message it is asked to speak to OUT, one
// line each (the message's lines joined by " / "), until it is killed.
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

struct Client {
    std::string in;
    bool data = false;  // between SPEAK and the lone "."
    std::string message;
};

void Send(int fd, const char* text) {
    if (write(fd, text, std::strlen(text)) < 0) {}
}

// One line from the client (without its CR LF): true when the connection is to close.
bool Line(int fd, Client& c, const std::string& line, FILE* out) {
    if (c.data) {
        if (line == ".") {
            c.data = false;
            std::fprintf(out, "%s\n", c.message.c_str());
            std::fflush(out);
            c.message.clear();
            Send(fd, "225-1\r\n225 OK MESSAGE QUEUED\r\n");
            return false;
        }
        // A line of the message that starts with a dot comes with a second one in front.
        const std::string text = line.compare(0, 2, "..") == 0 ? line.substr(1) : line;
        if (!c.message.empty()) c.message += " / ";
        // The client's own line ends (a bare LF) part the message's lines as well.
        for (char ch : text) {
            if (ch == '\n') c.message += " / ";
            else c.message += ch;
        }
        return false;
    }
    // Commands come in any letter case.
    std::string command = line;
    for (char& ch : command) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (command == "SPEAK") {
        c.data = true;
        Send(fd, "230 OK RECEIVING DATA\r\n");
    } else if (command.compare(0, 21, "HISTORY GET CLIENT_ID") == 0) {
        Send(fd, "245-1\r\n245 OK CLIENT ID SENT\r\n");
    } else if (command == "QUIT") {
        Send(fd, "231 HAPPY HACKING\r\n");
        return true;
    } else if (command.compare(0, 21, "SET SELF CLIENT_NAME ") == 0) {
        Send(fd, "208 OK CLIENT NAME SET\r\n");
    } else {
        Send(fd, "200 OK\r\n");
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ssip_listener SOCKET OUT\n");
        return 2;
    }
    FILE* out = std::fopen(argv[2], "w");
    if (!out) return 2;
    int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", argv[1]);
    unlink(argv[1]);
    if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(server, 4) != 0) {
        std::perror("ssip_listener");
        return 2;
    }
    std::map<int, Client> clients;
    for (;;) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(server, &fds);
        int top = server;
        for (auto& [fd, c] : clients) {
            FD_SET(fd, &fds);
            if (fd > top) top = fd;
        }
        if (select(top + 1, &fds, nullptr, nullptr, nullptr) < 0) continue;
        if (FD_ISSET(server, &fds)) {
            int fd = accept(server, nullptr, nullptr);
            if (fd >= 0) clients[fd] = Client{};
        }
        for (auto it = clients.begin(); it != clients.end();) {
            const int fd = it->first;
            Client& c = it->second;
            bool close = false;
            if (FD_ISSET(fd, &fds)) {
                char buf[4096];
                ssize_t n = read(fd, buf, sizeof buf);
                if (n <= 0) {
                    close = true;
                } else {
                    c.in.append(buf, static_cast<size_t>(n));
                    for (size_t end; !close && (end = c.in.find("\r\n")) != std::string::npos;) {
                        std::string line = c.in.substr(0, end);
                        c.in.erase(0, end + 2);
                        close = Line(fd, c, line, out);
                    }
                }
            }
            if (close) {
                ::close(fd);
                it = clients.erase(it);
            } else {
                ++it;
            }
        }
    }
}
