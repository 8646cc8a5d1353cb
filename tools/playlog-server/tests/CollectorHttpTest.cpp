// The collector over HTTP, fed by the game's own sender: uploads stored once,
// malformed and oversized bodies refused, the dashboard and the export, who
// may connect, and what a hostile client can and cannot make it do.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Collector.h"
#include "playlog/TPlaylogSender.h"

namespace {

// A request written byte for byte; the whole answer (until the server
// closes), or "" when no connection could be made.
std::string rawExchange(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return "";
    }
    size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t k = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (k <= 0) break;  // the server may answer and close before reading it all
        sent += static_cast<size_t>(k);
    }
    std::string answer;
    char buf[4096];
    ssize_t k;
    while ((k = ::recv(fd, buf, sizeof buf, 0)) > 0) answer.append(buf, static_cast<size_t>(k));
    ::close(fd);
    return answer;
}

int statusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return -1;
    return std::atoi(answer.substr(9, 3).c_str());
}

std::string bodyOf(const std::string& answer) {
    const size_t at = answer.find("\r\n\r\n");
    return at == std::string::npos ? "" : answer.substr(at + 4);
}

class CollectorHttpTest : public ::testing::Test {
protected:
    std::unique_ptr<Store> store;
    std::unique_ptr<Collector> collector;
    int port = 0;

    void SetUp() override { startWith(CollectorOptions()); }
    void startWith(CollectorOptions o) {
        collector.reset();
        const std::string path = ::testing::TempDir() + "playlog_http_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite";
        for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path + s);
        store = makeSqliteStore(path);
        std::string err;
        ASSERT_TRUE(store->open(err)) << err;
        o.host = "127.0.0.1";
        o.port = 0;
        o.maxBody = 64 * 1024;
        collector = std::make_unique<Collector>(*store, o, std::map<int64_t, int64_t>{{3, 240}});
        ASSERT_TRUE(collector->start(err)) << err;
        port = collector->port();
        ASSERT_GT(port, 0);
    }
    void TearDown() override { collector.reset(); }

    TPlaylogSender sender() {
        TPlaylogSender s;
        s.init("/playlogs/brimble/playlog.php", "127.0.0.1", "http://127.0.0.1");
        s.target_port = port;
        s.playerName = [] { return std::string("Ola <b>"); };
        return s;
    }
    std::vector<PlayRecord> rows() {
        std::vector<PlayRecord> out;
        std::string err;
        EXPECT_TRUE(store->select({}, out, err)) << err;
        return out;
    }
    // A raw request; the answer's status.
    int post(const std::string& body, const std::string& type) {
        httplib::Client cli("127.0.0.1", port);
        auto res = cli.Post("/playlogs/brimble/playlog.php", body, type.c_str());
        return res ? res->status : -1;
    }
    // The game's upload of one record, as bytes, with extra header lines.
    std::string upload(const std::string& extraHeaders, const std::string& player = "Ola") {
        TPlaylogSender s;
        s.init("/playlogs/brimble/playlog.php", "127.0.0.1", "http://127.0.0.1");
        s.playerName = [player] { return player; };
        TPlayLog r;
        r.id = 1;
        r.nrLevelu = 2;
        s.saveLevel(r);
        std::string req = s.http_post->request("127.0.0.1", port, "/playlogs/brimble/playlog.php");
        const size_t headEnd = req.find("\r\n\r\n");
        return req.substr(0, headEnd + 2) + extraHeaders + req.substr(headEnd + 2);
    }
};

TEST_F(CollectorHttpTest, TheGamesUploadsAreStoredOnce) {
    TPlaylogSender s = sender();
    TPlayLog a;
    a.id = 1;
    a.nrLevelu = 3;
    a.levelTime = 100;
    a.zaliczony = 1;
    a.puzzleChipsPickUptimes = {"12", "40"};
    a.sredniChain = 3.5f;
    TPlayLog b = a;
    b.id = 2;
    b.zaliczony = 0;
    b.levelTime = 240;
    b.puzzleChipsPickUptimes.clear();
    b.sredniChain = -1;
    s.saveLevel(a);
    s.sendToServer();
    EXPECT_TRUE(s.http_post->lastAnswerOk) << s.http_post->lastError;
    s.saveLevel(b);
    s.sendToServer();  // carries records 1 and 2
    EXPECT_TRUE(s.http_post->lastAnswerOk) << s.http_post->lastError;
    s.sendToServer();  // the same again
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].outcome, 1);
    EXPECT_EQ(r[0].pickupTimes, (std::vector<int64_t>{12, 40}));
    EXPECT_EQ(r[1].outcome, 0);
    EXPECT_EQ(r[1].levelTime, 240);
    EXPECT_TRUE(r[1].pickupTimes.empty());
    EXPECT_DOUBLE_EQ(r[1].avgChain, -1);
    EXPECT_EQ(r[1].player, "Ola <b>");
    EXPECT_EQ(r[0].runKey, r[1].runKey);

    httplib::Client cli("127.0.0.1", port);
    auto page = cli.Get("/?level=3");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Ola &lt;b&gt;"), std::string::npos);
    EXPECT_EQ(page->body.find("Ola <b>"), std::string::npos);
    EXPECT_NE(page->body.find("Times played on level 3 (2 plays)"), std::string::npos);
    EXPECT_NE(page->body.find("<td>2:20</td>"), std::string::npos) << "time left at the win: 240 - 100";
    auto csv = cli.Get("/export.csv?version=v1.0");
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->status, 200);
    EXPECT_EQ(std::count(csv->body.begin(), csv->body.end(), '\n'), 3);
}

TEST_F(CollectorHttpTest, BadRequestsAreRefusedAndTheServerGoesOn) {
    const std::string b = tsendhttp::boundary;
    struct Case {
        const char* what;
        std::string body, type;
        int status;
    };
    const Case cases[] = {
        {"not multipart", "version=v1.0", "application/x-www-form-urlencoded", 400},
        {"no boundary", "x", "multipart/form-data", 400},
        {"garbage body", "\x01\x02garbage", "multipart/form-data; boundary=" + b, 400},
        {"unterminated part", "--" + b + "\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\nv1.0",
         "multipart/form-data; boundary=" + b, 400},
        {"a field but no record",
         "--" + b + "\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\nv1.0\r\n--" + b + "--\r\n",
         "multipart/form-data; boundary=" + b, 400},
        {"too large", std::string(70 * 1024, 'x'), "multipart/form-data; boundary=" + b, 413},
    };
    for (const Case& c : cases) EXPECT_EQ(post(c.body, c.type), c.status) << c.what;
    EXPECT_TRUE(rows().empty());
    httplib::Client cli("127.0.0.1", port);
    auto page = cli.Get("/?from=2026-13-99x");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 400);
    auto missing = cli.Get("/nothing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    // Still serving after all that.
    auto ok = cli.Get("/");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
}

TEST(CollectorRules, OnlyLoopbackUnlessTheAddressWasGiven) {
    EXPECT_TRUE(remoteAllowed("127.0.0.1", false));
    EXPECT_TRUE(remoteAllowed("127.3.2.1", false));
    EXPECT_TRUE(remoteAllowed("::1", false));
    EXPECT_FALSE(remoteAllowed("192.168.1.20", false));
    EXPECT_FALSE(remoteAllowed("10.0.0.1", false));
    EXPECT_TRUE(remoteAllowed("192.168.1.20", true));
}

TEST(CollectorRules, CommandLine) {
    const auto parse = [](std::vector<std::string> args, CollectorOptions& o, std::string& msg) {
        std::vector<char*> argv = {const_cast<char*>("playlog-server")};
        for (auto& a : args) argv.push_back(a.data());
        return parseCollectorArgs(static_cast<int>(argv.size()), argv.data(), o, msg);
    };
    CollectorOptions o;
    std::string msg;
    ASSERT_TRUE(parse({}, o, msg));
    EXPECT_EQ(o.host, "127.0.0.1");
    EXPECT_EQ(o.port, 8080);
    EXPECT_FALSE(o.explicitListen);
    EXPECT_EQ(o.db, "playlog.sqlite");
    ASSERT_TRUE(parse({"--listen", "0.0.0.0:9000", "--db", "postgresql://u@h/db"}, o, msg));
    EXPECT_EQ(o.host, "0.0.0.0");
    EXPECT_EQ(o.port, 9000);
    EXPECT_TRUE(o.explicitListen);
    EXPECT_EQ(o.db, "postgresql://u@h/db");
    ASSERT_TRUE(parse({"--listen", "playlog.lan:8080", "--host", "stats.lan", "--rate", "5/50", "--max-per-address",
                       "4", "--request-seconds", "3"},
                      o, msg));
    EXPECT_EQ(o.hostNames, (std::vector<std::string>{"playlog.lan", "stats.lan"}));
    EXPECT_DOUBLE_EQ(o.ratePerSecond, 5);
    EXPECT_DOUBLE_EQ(o.rateBurst, 50);
    EXPECT_EQ(o.maxPerAddress, 4);
    EXPECT_EQ(o.requestSeconds, 3);
    for (std::vector<std::string> bad : {std::vector<std::string>{"--listen", "9000"},
                                         {"--listen", "h:99999"},
                                         {"--listen", "h:x"},
                                         {"--db"},
                                         {"--host", "a b"},
                                         {"--rate", "x"},
                                         {"--rate", "5/0"},
                                         {"--request-seconds", "0"},
                                         {"--what"}}) {
        CollectorOptions x;
        EXPECT_FALSE(parse(bad, x, msg));
        EXPECT_FALSE(msg.empty());
    }
}

// Who the collector answers: Host names (a page on another name reaching it
// through DNS rebinding is refused), Origin (another page's form is
// refused), the upload path in both forms, and the rate per address.
TEST(CollectorRules, HostOriginPathAndRate) {
    const std::vector<std::string> names = {"playlog.lan"};
    struct HostCase {
        const char* host;
        bool ok;
    } hosts[] = {{"127.0.0.1:8080", true},  {"localhost", true},        {"LOCALHOST:1", true},
                 {"[::1]:8080", true},      {"192.168.1.5:80", true},   {"playlog.lan:8080", true},
                 {"Playlog.LAN", true},     {"evil.example:8080", false}, {"127.0.0.1.evil.example", false},
                 {"", false},               {"localhost:80x", false},   {"[::1", false},
                 {"999.1.1.1", false},      {"a b", false}};
    for (const HostCase& c : hosts) EXPECT_EQ(hostAllowed(c.host, names), c.ok) << c.host;
    struct OriginCase {
        const char* origin;
        const char* host;
        bool ok;
    } origins[] = {{"", "127.0.0.1:8080", true},
                   {"http://127.0.0.1:8080", "127.0.0.1:8080", true},
                   {"http://127.0.0.1:9999", "127.0.0.1:8080", false},
                   {"http://evil.example", "127.0.0.1:8080", false},
                   {"null", "127.0.0.1:8080", false},
                   {"https://playlog.lan", "playlog.lan", true}};
    for (const OriginCase& c : origins) EXPECT_EQ(originAllowed(c.origin, c.host), c.ok) << c.origin;
    EXPECT_TRUE(isUploadTarget("/playlogs/brimble/playlog.php"));
    EXPECT_TRUE(isUploadTarget("http://127.0.0.1:8080/playlogs/brimble/playlog.php"));
    EXPECT_FALSE(isUploadTarget("/playlogs/brimble/playlog.php/x"));
    EXPECT_FALSE(isUploadTarget("/"));

    RateLimiter r(2, 3);  // three at once, then two a second
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.allow("a", 100.0)) << i;
    EXPECT_FALSE(r.allow("a", 100.0));
    EXPECT_TRUE(r.allow("b", 100.0)) << "another address has its own bucket";
    EXPECT_TRUE(r.allow("a", 100.5));
    EXPECT_FALSE(r.allow("a", 100.5));
    EXPECT_TRUE(r.allow("a", 110.0));
    RateLimiter off(0, 1);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(off.allow("a", 0));
}

// A token is needed to open the collector to other machines, and is made
// when its file is missing.
TEST(CollectorRules, TokenFile) {
    const std::string dir = ::testing::TempDir() + "playlog_token/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    CollectorOptions open;
    open.explicitListen = true;
    open.host = "0.0.0.0";
    std::string msg;
    EXPECT_FALSE(prepareToken(open, msg)) << "other machines may post only with a token";
    EXPECT_NE(msg.find("--token-file"), std::string::npos);
    CollectorOptions local;
    EXPECT_TRUE(prepareToken(local, msg));
    EXPECT_TRUE(local.token.empty());
    open.tokenFile = dir + "token.txt";
    ASSERT_TRUE(prepareToken(open, msg)) << msg;
    EXPECT_EQ(open.token.size(), 48u);
    CollectorOptions again = open;
    again.token.clear();
    ASSERT_TRUE(prepareToken(again, msg)) << msg;
    EXPECT_EQ(again.token, open.token) << "the file's token is kept";
    std::ofstream(dir + "short.txt") << "abc\n";
    again.tokenFile = dir + "short.txt";
    EXPECT_FALSE(prepareToken(again, msg));
}

// Requests a hostile client or another web page might send, each answered
// without harm; honest uploads go on being stored.
TEST_F(CollectorHttpTest, HostileRequestsAreRefused) {
    CollectorOptions o;
    o.rateBurst = 1000;
    startWith(o);
    const std::string get = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const std::string flood = [] {
        std::string h;
        for (int i = 0; i < 20000; ++i) h += "X-" + std::to_string(i) + ": y\r\n";
        return h;
    }();
    const Case cases[] = {
        {"a foreign host name", "GET / HTTP/1.1\r\nHost: evil.example\r\nConnection: close\r\n\r\n", 403},
        {"no host name", "GET / HTTP/1.0\r\n\r\n", 403},
        {"another page's form", upload("Origin: http://evil.example\r\n"), 403},
        {"an opaque origin", upload("Origin: null\r\n"), 403},
        {"the collector's own page", upload("Origin: http://127.0.0.1:" + std::to_string(port) + "\r\n"), 200},
        {"a flood of header lines", get + flood + "\r\n", 431},
        {"one endless header line", get + "X-Long: " + std::string(200000, 'a') + "\r\n\r\n", 431},
        {"a wrong method", "DELETE / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 405},
        {"a declared body over the limit",
         "POST /playlogs/brimble/playlog.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
         "boundary=x\r\nContent-Length: 99999999\r\nConnection: close\r\n\r\n",
         413},
    };
    for (const Case& c : cases) EXPECT_EQ(statusOf(rawExchange(port, c.request)), c.status) << c.what;

    // A Range of many whole copies gets the page once, whole.
    const std::string plain = bodyOf(rawExchange(port, get + "\r\n"));
    std::string ranges = "Range: bytes=0-";
    for (int i = 0; i < 200; ++i) ranges += ",0-";
    const std::string ranged = rawExchange(port, get + ranges + "\r\n\r\n");
    EXPECT_EQ(statusOf(ranged), 200);
    EXPECT_EQ(bodyOf(ranged).size(), plain.size());
    EXPECT_NE(ranged.find("Accept-Ranges: none"), std::string::npos);

    ASSERT_EQ(statusOf(rawExchange(port, upload(""))), 200) << "still storing";
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(CollectorHttpTest, TextThatIsNotStrictUtf8IsRefused) {
    struct Case {
        const char* what;
        std::string name;
        int status;
    } cases[] = {
        {"plain", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x90\xB6", 200},
        {"overlong slash", "a\xC0\xAF", 400},
        {"overlong three bytes", "a\xE0\x80\xAF", 400},
        {"surrogate", "a\xED\xA0\x80", 400},
        {"past U+10FFFF", "a\xF4\x90\x80\x80", 400},
        {"cut short", "a\xE2\x82", 400},
        {"C1 control", "a\xC2\x85", 400},
    };
    for (const Case& c : cases) EXPECT_EQ(statusOf(rawExchange(port, upload("", c.name))), c.status) << c.what;
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].player, cases[0].name);
}

TEST_F(CollectorHttpTest, UploadsNeedTheTokenWhenOneIsSet) {
    CollectorOptions o;
    o.token = "0123456789abcdef0123";
    startWith(o);
    struct Case {
        const char* what;
        std::string headers;
        int status;
    } cases[] = {
        {"none", "", 401},
        {"wrong", "Authorization: Bearer 0123456789abcdef0124\r\n", 401},
        {"not bearer", "Authorization: Basic 0123456789abcdef0123\r\n", 401},
        {"right", "Authorization: Bearer 0123456789abcdef0123\r\n", 200},
    };
    for (const Case& c : cases) EXPECT_EQ(statusOf(rawExchange(port, upload(c.headers))), c.status) << c.what;
    EXPECT_EQ(rows().size(), 1u);
    // The game sends the token it was given.
    TPlaylogSender s = sender();
    s.http_post->authToken = "0123456789abcdef0123";
    TPlayLog r;
    r.id = 1;
    r.nrLevelu = 9;
    s.saveLevel(r);
    s.sendToServer();
    EXPECT_TRUE(s.http_post->lastAnswerOk) << s.http_post->lastError;
}

TEST_F(CollectorHttpTest, AnAddressOverItsRateIsAskedToWait) {
    CollectorOptions o;
    o.ratePerSecond = 0.01;
    o.rateBurst = 3;
    startWith(o);
    const std::string get = "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(statusOf(rawExchange(port, get)), 404) << i;
    const std::string refused = rawExchange(port, get);
    EXPECT_EQ(statusOf(refused), 429);
    EXPECT_NE(refused.find("Retry-After:"), std::string::npos);
}

// A client that sends its request a byte at a time is cut when the request
// deadline passes, however often it sends.
TEST_F(CollectorHttpTest, ASlowRequestIsCutAtItsDeadline) {
    CollectorOptions o;
    o.requestSeconds = 1;
    startWith(o);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    bool closed = false;
    for (int i = 0; i < 600 && !closed; ++i) {
        const char c = i < static_cast<int>(head.size()) ? head[static_cast<size_t>(i)] : 'a';
        if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1) closed = true;
        char b;
        if (::recv(fd, &b, 1, MSG_DONTWAIT) == 0) closed = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(fd);
    EXPECT_TRUE(closed) << "the trickling request was never cut";
    EXPECT_EQ(collector->cutConnections(), 1u);
    EXPECT_EQ(statusOf(rawExchange(port, upload(""))), 200);
}

}  // namespace
