#pragma once
// Push messages: once started, the service hands out this install's token
// (again whenever it changes) and the messages that arrive. Notices are
// raised on the main thread.
#include <map>
#include <string>

#include "platform/core/Event.h"

namespace engine {

struct PushMessage {
    std::string messageId;
    std::string from;
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;
};

class PushMessagingService {
public:
    virtual ~PushMessagingService() = default;

    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;

    Event<std::string> OnTokenReceived;
    Event<PushMessage> OnMessageReceived;
};

}  // namespace engine
