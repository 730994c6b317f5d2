#pragma once
// The running application object: operations on the program as a whole. Main thread only.

namespace plenthorn {

class Application {
public:
    virtual ~Application() = default;

    // Brings the application to the front, even when another application is active.
    virtual void activate() = 0;
};

} // namespace plenthorn
