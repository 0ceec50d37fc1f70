#pragma once
// The scripted SMTP server of these tests (scripted_smtp_server.py): each step's reply can be
// replaced, and the lines it received are kept in a transcript.

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/SmtpPeer.h"
#include "tests/support/TestSupport.h"

struct SmtpScenario {
    // Keys: "greeting", "EHLO", "AUTH", "AUTH_USER", "AUTH_PASS", "MAIL", "RCPT", "DATA", "BODY", "QUIT".
    std::map<std::string, std::string> replies{};
    // RCPT replies by recipient address.
    std::map<std::string, std::string> recipients{};
    // "refuse" (nothing listens) or "full" (connects are never answered).
    std::string mode{};
    std::string host = "127.0.0.1";
};

class ScriptedSmtpServer {
public:
    explicit ScriptedSmtpServer(const SmtpScenario& scenario, const std::string& name = "scripted-smtp")
        : folder(testsupport::ScratchFolder(name)),
          process((testsupport::WriteFile(folder / "scenario.json", ToJson(scenario)),
                   std::string(BRIMVALE_SOURCE_DIR) + "/tests/smtp/scripted_smtp_server.py"),
                  folder, {(folder / "scenario.json").string(), folder.string()})
    {
    }

    bool Started() const { return process.Started(); }
    int Port() const { return process.Port(); }

    std::vector<std::string> Transcript() const
    {
        std::vector<std::string> lines;
        if (!std::filesystem::exists(folder / "transcript"))
            return lines;
        std::istringstream in(testsupport::ReadFile(folder / "transcript"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Waits until the transcript holds the line (the server writes it a moment after the client acts).
    bool WaitForLine(const std::string& wanted, int timeoutMs = 5000) const
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            for (const auto& line : Transcript())
                if (line == wanted)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // The DATA section of the last message it accepted, or empty.
    std::string Data() const
    {
        return std::filesystem::exists(folder / "data") ? testsupport::ReadFile(folder / "data") : std::string();
    }

private:
    static std::string Quote(const std::string& text)
    {
        std::string quoted = "\"";
        for (unsigned char c : text) {
            if (c == '"' || c == '\\') {
                quoted += '\\';
                quoted += static_cast<char>(c);
            } else if (c < 0x20 || c >= 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                quoted += escape;
            } else {
                quoted += static_cast<char>(c);
            }
        }
        return quoted + "\"";
    }
    static std::string Object(const std::map<std::string, std::string>& values)
    {
        std::string text = "{";
        for (const auto& [key, value] : values)
            text += (text.size() > 1 ? "," : "") + Quote(key) + ":" + Quote(value);
        return text + "}";
    }
    static std::string ToJson(const SmtpScenario& scenario)
    {
        return "{\"replies\":" + Object(scenario.replies) + ",\"rcpt\":" + Object(scenario.recipients) +
               ",\"mode\":" + Quote(scenario.mode) + ",\"host\":" + Quote(scenario.host) + "}";
    }

    std::filesystem::path folder;
    testsupport::PeerProcess process;
};
