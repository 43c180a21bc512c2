// Joining a test's private JACK server as a client of its own.
#pragma once

#include <jack/jack.h>

#include <string>

namespace testjack {

// A client named UniqueClientName(client_name) on the server `server_name`
// (never started by this); nullptr with `error` set when it cannot join.
jack_client_t* JoinServer(const std::string& server_name, const std::string& client_name,
                          std::string& error);

}  // namespace testjack
