#pragma once
// Reads a URL into memory on a later frame: a packaged file inside the expansion archive
// ("jar:file://<archive>!/<entry>"), a "file://" path or a plain absolute path. Routines wait for
// it with `co_await *download;`. It never completes inside start().
#include "platform/core/AsyncOperation.h"
#include "platform/core/FileSystem.h"

#include <memory>
#include <string>

namespace ds {

class Download : public AsyncOperation {
public:
    // Starts reading url; it completes at the beginning of the next frame of the current engine.
    static std::shared_ptr<Download> start(std::string url);

    bool isDone() const override { return done_; }
    const Bytes& bytes() const { return bytes_; }
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    const std::string& error() const { return error_; } // empty on success
    const std::string& url() const { return url_; }

private:
    friend class DownloadQueue;
    explicit Download(std::string url) : url_(std::move(url)) {}
    // Reads url now; returns the error text, empty on success.
    static std::string read(const std::string& url, Bytes& out);
    void complete();

    std::string url_;
    Bytes bytes_;
    std::string error_;
    bool done_ = false;
};

} // namespace ds
