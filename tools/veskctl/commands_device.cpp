// read and backup: the device's identity and settings, shown or stored as a profile.
#include "command_table.h"
#include "core/file_io.h"
#include "core/text_convert.h"
#include "ctl_texts.h"
#include "host_name.h"
#include "modem/modem_client.h"
#include "modem/operation_texts.h"
#include "vesk_version.h"

using nlohmann::json;

PortOutcome RunRead(ModemRun& m) {
  PortOutcome o;
  if (m.client.ReadDeviceInfo() != 0) {
    // The failure text says what went wrong; no table of values never read.
    o.error = ModemFailure(m.status, m.client);
    // The JSON still gets what was read, so --json shows the partial record next to the error.
    o.object = DeviceInfoJson(m.info);
    return o;
  }
  m.client.SetStatus(operation_texts::READ_DONE);
  o.object = DeviceInfoJson(m.info);
  o.text = DeviceInfoText(m.info);
  return o;
}

PortOutcome RunBackup(ModemRun& m) {
  PortOutcome o;
  const std::string& file = m.run.request.backupFile;
  const int result = m.client.ReadDeviceInfo();
  // The object is filled, and names the file, before the read's result is checked, so a failed
  // backup's JSON says which file was meant.
  o.object = DeviceInfoJson(m.info);
  o.object["file"] = file;
  if (result != 0) {
    o.error = ModemFailure(m.status, m.client);
    return o;
  }
  std::string reason;
  // The profile records the current time in UTC, the tool and its version, the port it was read
  // on, and the host name.
  const ProfileMeta meta{UtcTimeText(std::chrono::system_clock::now()), "veskctl", VESK_VERSION, ToUtf8(m.run.port),
                         HostName()};
  // On a failed write the system's reason follows the file name in the status and error text.
  if (!WriteFileAtomically(file, ProfileText(m.info, meta), &reason)) {
    const std::wstring text = ctl_texts::BACKUP_FAILED_PREFIX + FromUtf8(file) + L": " + FromUtf8(reason);
    m.status.SetText(text);
    o.error = CtlError{"file_write_failed", text, EXIT_FAILED, {}};
    return o;
  }
  m.status.SetText(ctl_texts::BACKUP_WRITTEN_PREFIX + FromUtf8(file));
  o.text = DeviceInfoText(m.info);
  return o;
}
