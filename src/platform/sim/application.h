#pragma once
// The simulated application object: records what the program asks of it.
#include "platform/application.h"

namespace plenthorn::sim {

class Application final : public plenthorn::Application {
public:
    void activate() override { ++m_activations; }
    void setAppearance(AppearanceName name) override { m_appearance = name; }
    void terminate() override { ++m_terminations; }

    int activations() const { return m_activations; }
    AppearanceName appearance() const { return m_appearance; }
    int terminations() const { return m_terminations; }

private:
    int m_activations = 0;
    AppearanceName m_appearance = AppearanceName::none;
    int m_terminations = 0;
};

} // namespace plenthorn::sim
