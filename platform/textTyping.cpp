/*
 * Its only TextTyping returns a null focus window on every call, so callers never get a target.
 */
#include "textTyping.h"

namespace platform {
namespace {

class NoWindowSystemTyping : public TextTyping {
public:
    std::unique_ptr<TextTarget> focusWindow() override { return nullptr; }
};

} // namespace

std::unique_ptr<TextTyping> makeSystemTextTyping()
{
    return std::make_unique<NoWindowSystemTyping>();
}

} // namespace platform
