#pragma once
#include <atomic>
#include <cstdint>

#include "core/clock.h"
#include "core/stop_request.h"
#include "protocol/event_record.h"
#include "serial/serial_port.h"

// The passive listener of the monitor: reads the line until `listening` is 0 or `stop` is
// requested (both looked at after every read) or the port's device has gone (looked at after
// every read that found no byte), and reports one record per DEVICE START / DEVICE ERROR
// frame to `sink`. It sets `listening` to 1 when it starts, sends nothing and reports nothing
// else. Returns 0, or 1 when the device has gone.
int ListenForEvents(SerialPort& port, std::atomic<int32_t>& listening, Clock& clock, EventSink& sink,
                    const StopRequest* stop = nullptr);
