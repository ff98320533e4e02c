#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2026 Tavrelo
# All rights reserved; see LICENSE.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: info
short_description: Read a VESK radio modem's device information
version_added: "1.0.0"
description:
  - Reads the modem on a serial port of the managed host with C(veskctl read) - identity,
    versions, mode, PAN ID, channels and the modem's own interface settings.
  - Only read requests are sent; the task never reports a change.
extends_documentation_fragment:
  - vesk.modem.connection
attributes:
  check_mode:
    support: full
    description: The module only reads; it runs the same in check mode.
author:
  - Tavrelo
"""

EXAMPLES = r"""
- name: Read the gateway's modem
  vesk.modem.info:
    port: /dev/ttyUSB0
  register: modem

- name: Show its PAN ID and channels
  ansible.builtin.debug:
    msg: "{{ modem.modem.serial_number }}: PAN {{ modem.modem.pan_id }}, channels {{ modem.modem.channels }}"

- name: A modem whose interface runs at 9600 8E1, behind a remote port
  vesk.modem.info:
    port: rfc2217://gw-north.example.net:4001
    baud: 9600
    parity: even
"""

RETURN = r"""
port:
  description: The port as veskctl named it.
  returned: success
  type: str
  sample: COM3
modem:
  description: The device information, as C(veskctl --json read) gives it, with snake_case keys.
  returned: success
  type: dict
  contains:
    serial_number:
      description: The serial number (nine characters).
      type: str
      sample: "100000001"
    mac_address:
      description: The MAC address, eight hex byte pairs.
      type: str
      sample: "00:1b:c5:0c:60:00:00:01"
    software_version:
      description: The software version.
      type: str
      sample: "1.4.2.17"
    hardware_version:
      description: The hardware version.
      type: str
      sample: "12"
    type_designation:
      description: The type designation.
      type: str
      sample: "VESK M-2.04.1.001"
    device_mode:
      description: C(coordinator) or C(router).
      type: str
      sample: coordinator
    device_mode_text:
      description: The mode as the desktop tool shows it (Russian).
      type: str
      sample: "координатор"
    pan_id:
      description: The PAN ID, four lower-case hex digits.
      type: str
      sample: "1a2b"
    channels:
      description: The channels, numbers 1 to 16.
      type: list
      elements: int
      sample: [11, 12, 13]
    channel_mask:
      description: The channels as the modem's 32-bit mask.
      type: int
      sample: 14336
    uart:
      description: The modem's own interface settings.
      type: dict
      sample: {"baud": 115200, "parity": "none", "stop_bits": 1, "data_bits": 8, "timeout_ms": 10}
    last_start_event:
      description: The text of a start event seen during the read, or null.
      type: str
    last_error_event:
      description: The text of an error event seen during the read, or null.
      type: str
msg:
  description: On failure, veskctl's own failure text (or the module's, for a bad parameter or a missing veskctl).
  returned: failure
  type: str
  sample: "Невозможно открыть порт COM9 / ошибка"
error_code:
  description:
    - On failure, the code of veskctl's JSON output (C(port_open_failed), C(no_answer), C(device_error),
      C(device_gone), ...), C(invalid_value) for a parameter refused before veskctl ran,
      C(veskctl_not_found) when veskctl is missing, C(bad_output) when it printed no object of schema 1.
  returned: failure
  type: str
  sample: port_open_failed
rc:
  description: On failure, veskctl's exit status (1 the modem operation failed, 2 bad value, 3 port not opened).
  returned: failure when veskctl ran
  type: int
  sample: 3
hint:
  description: On failure, veskctl's hint (what to check), when it gives one.
  returned: failure, sometimes
  type: str
"""

from ansible.module_utils.basic import AnsibleModule

from ansible_collections.vesk.modem.plugins.module_utils.common import (
    connection_options,
    find_veskctl,
    run_module,
    run_veskctl,
)
from ansible_collections.vesk.modem.plugins.module_utils.veskctl import modem_info, read_argv


def main():
    module = AnsibleModule(argument_spec=connection_options(), supports_check_mode=True)

    def work():
        obj = run_veskctl(module, read_argv(find_veskctl(module), module.params))
        return dict(changed=False, port=obj.get("port"), modem=modem_info(obj))

    run_module(module, work)


if __name__ == "__main__":
    main()
