#pragma once
// The callback through which a long catalogue walk (a search, a price reset) reports how far
// it has come.
namespace TSLY::Services::Database {

class IProgress {
public:
    // percent: 0 to 100.
    virtual void Progress(int percent) = 0;
    virtual ~IProgress() = default;
};

} // namespace TSLY::Services::Database
