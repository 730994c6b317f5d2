#pragma once
// The Accessibility service: whether the user trusts this process to observe and control input
// and other applications. Thread-safe.
namespace plenthorn {

class Accessibility {
public:
    virtual ~Accessibility() = default;

    virtual bool isProcessTrusted() = 0;
};

} // namespace plenthorn
