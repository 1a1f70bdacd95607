// For the frame download, own frame and definer tests: the local frame service, the library's
// message boxes answered from a second thread, folder listings.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace extrastest {

// "http://127.0.0.1:<port>", empty when the fixture did not start the service.
std::wstring ServiceBase();
// How the service answers from now on: "archive SECONDS", "archive none", "404" or "drop",
// with the archive's bytes.
void SetAnswer(const std::string& answer, const std::string& archive = {});
int RequestCount();
// The If-Modified-Since header of the last request, empty when it had none.
std::string LastSince();

// Answers the boxes captioned "Korvane" of this process: the retry question with Yes or No as
// set, every other box with OK. Keeps their texts.
class CBoxAnswerer {
  public:
    explicit CBoxAnswerer(bool retry = true);
    ~CBoxAnswerer();
    void SetRetry(bool retry) { retry_ = retry; }
    std::vector<std::wstring> Texts();
    void Clear();

  private:
    void Run();
    std::atomic<bool> retry_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::wstring> texts_;
    std::thread thread_;
};

// Relative paths of everything below folder, with each file's bytes: "name=bytes", sorted.
std::vector<std::string> Snapshot(const std::wstring& folder);
std::string Bytes(const std::wstring& path);
void PutBytes(const std::wstring& path, const std::string& bytes);
std::int64_t NowSeconds();

} // namespace extrastest
