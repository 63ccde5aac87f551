/*
 * Builds debug options through one maker per kind. Each maker passes the shared fields through
 * Named and then fills in only the functions of its own kind. The rest stay empty, and calling an
 * empty std::function throws, so check kind before calling one.
 */
#include "platform/services/DebugOption.h"

namespace engine {
namespace {
DebugOption Named(std::string name, std::string category, DebugOptionKind kind) {
    DebugOption o;
    o.name = std::move(name);
    o.category = std::move(category);
    o.kind = kind;
    return o;
}
}  // namespace

DebugOption DebugOption::Button(std::string name, std::function<void()> press, std::string category) {
    DebugOption o = Named(std::move(name), std::move(category), DebugOptionKind::Button);
    o.press = std::move(press);
    return o;
}

// The option stores no value of its own: state is reached through get and set, so whatever they
// capture must outlive the option.
DebugOption DebugOption::Toggle(std::string name, std::function<bool()> get, std::function<void(bool)> set,
                                std::string category) {
    DebugOption o = Named(std::move(name), std::move(category), DebugOptionKind::Toggle);
    o.getToggle = std::move(get);
    o.setToggle = std::move(set);
    return o;
}

DebugOption DebugOption::Number(std::string name, std::function<double()> get, std::function<void(double)> set,
                                std::string category) {
    // The limits stay at minus and plus infinity; a caller that wants a range sets minimum and
    // maximum on the returned option.
    DebugOption o = Named(std::move(name), std::move(category), DebugOptionKind::Number);
    o.getNumber = std::move(get);
    o.setNumber = std::move(set);
    return o;
}

DebugOption DebugOption::Text(std::string name, std::function<std::string()> get,
                              std::function<void(const std::string&)> set, std::string category) {
    DebugOption o = Named(std::move(name), std::move(category), DebugOptionKind::Text);
    o.getText = std::move(get);
    // With the default null set, setText stays empty, so test it before calling.
    o.setText = std::move(set);
    return o;
}

}  // namespace engine
