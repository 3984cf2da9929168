// A host running on its own thread for the simulator's socket tests: the
// gateway on a free port, the X.25 listener on another, a control channel
// and the log it writes.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/Messages.h"
#include "sim/Server.h"
#include "sim/tests/TestClient.h"
#include "test-support/TempFolder.h"

namespace hostsim::test {

struct RunningHost : ::testing::Test {
    explicit RunningHost(const char* config) : config_(config) {}

    HostState host;
    std::unique_ptr<Server> server;
    std::thread loop;
    int control[2] = {-1, -1};
    std::unique_ptr<TestClient> builder;  // the logon request's cipher only
    std::mutex logMutex;
    std::condition_variable logged;
    std::vector<std::string> log;
    const char* config_;

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(host.config.Parse(config_, ".", err)) << err;
        host.config.listenPort = 0;
        host.config.x25Port = 0;
        Configure();
        ASSERT_TRUE(host.keys.Load(std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf", err)) << err;
        host.master.Generate(host.Now());
        server = std::make_unique<Server>(host);
        server->SetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
            logged.notify_all();
        });
        ASSERT_TRUE(server->Start(err)) << err;
        ASSERT_GT(server->X25Port(), 0);
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, control), 0);
        server->AddControl(control[1]);
        BeforeRun();
        loop = std::thread([this] { server->Run(); });
        builder = std::make_unique<TestClient>(host.keys);
    }
    // Settings a test adds after the configuration is read, before the start
    // (an exchange clock in `host.clock` also dates the master data).
    virtual void Configure() {}
    // What a test sets on the started server before its loop runs (its clock).
    virtual void BeforeRun() {}
    void TearDown() override {
        server->Stop();
        loop.join();
        server.reset();
        close(control[0]);
    }
    // Whether the host logs a line with `part`, waiting for it a while: the
    // host's loop may write it just after the step a test saw.
    bool Logged(const std::string& part) {
        std::unique_lock<std::mutex> lock(logMutex);
        return logged.wait_for(lock, std::chrono::seconds(3), [&] {
            for (const std::string& l : log)
                if (l.find(part) != std::string::npos) return true;
            return false;
        });
    }
    // The channels of the transcript's lines ("x25#1 in", "udp out", ...).
    std::set<std::string> TranscriptChannels() {
        const testsupport::TempFolder folder("hostsim-transcript");
        std::set<std::string> channels;
        if (folder.path.empty()) return channels;
        std::string path = folder.path + "/t.txt";
        EXPECT_EQ(Command("dump " + path).rfind("ok", 0), 0u);
        std::ifstream in(path);
        std::string ms, name, dir, rest;
        while (in >> ms >> name) {
            if (name != "fault") in >> dir, name += " " + dir;
            std::getline(in, rest);
            channels.insert(name);
        }
        return channels;
    }
    // A gateway client logged on as `user`; the deciphered logon reply in `plain`.
    std::unique_ptr<TestClient> Logon(int32_t user, const std::string& password, const std::string& member,
                                      Bytes* plain = nullptr) {
        auto c = std::make_unique<TestClient>(host.keys);
        EXPECT_TRUE(c->Connect(server->GatewayPort()));
        EXPECT_TRUE(c->Send(c->LogonRequest(user, password, member)));
        InFrame f;
        EXPECT_TRUE(c->Receive(f));
        Bytes p;
        EXPECT_TRUE(c->DecipherLogonReply(f.message, p));
        EXPECT_EQ(MsgError(p), 0);
        if (plain) *plain = p;
        return c;
    }
    // The client's next `n` messages, invitations aside.
    std::vector<Bytes> Next(TestClient& c, size_t n) {
        std::vector<Bytes> out;
        InFrame f;
        while (out.size() < n && c.Receive(f)) out.push_back(f.message);
        EXPECT_EQ(out.size(), n);
        return out;
    }
    std::string Command(const std::string& line) {
        std::string l = line + "\n";
        EXPECT_EQ(write(control[0], l.data(), l.size()), ssize_t(l.size()));
        std::string answer;
        char c;
        pollfd p{control[0], POLLIN, 0};
        while (poll(&p, 1, 3000) > 0 && read(control[0], &c, 1) == 1 && c != '\n') answer += c;
        return answer;
    }
};

}  // namespace hostsim::test
