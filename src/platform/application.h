#pragma once
// The running application object: operations on the program as a whole. Main thread only.

namespace plenthorn {

// The appearance the application's windows take: none follows the system.
enum class AppearanceName { none, aqua, darkAqua };

class Application {
public:
    virtual ~Application() = default;

    // Brings the application to the front, even when another application is active.
    virtual void activate() = 0;
    virtual void setAppearance(AppearanceName name) = 0;
    // Ends the application; its termination handlers run first.
    virtual void terminate() = 0;
};

} // namespace plenthorn
