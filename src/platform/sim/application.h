#pragma once
// The simulated application object: records what the program asks of it.
#include "platform/application.h"

namespace plenthorn::sim {

class Application final : public plenthorn::Application {
public:
    void activate() override { ++m_activations; }

    int activations() const { return m_activations; }

private:
    int m_activations = 0;
};

} // namespace plenthorn::sim
