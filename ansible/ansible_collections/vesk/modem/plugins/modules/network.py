#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2026 Tavrelo
# All rights reserved; see LICENSE.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: network
short_description: Read and run the mesh network of a VESK coordinator
version_added: "1.0.0"
description:
  - Runs one network command of veskctl on the modem of a serial port of the managed host.
  - C(state) reads the network state (also set as the fact C(vesk_modem_network)); C(table)
    reads the coordinator's router table. Both only read and never report a change.
  - C(net_start) starts the network (NET START), C(table_clear) clears the router table,
    C(exclude) excludes a router (LEAVE NET), C(bridge_on) and C(bridge_off) switch the
    bridge mode. These always report a change; in check mode they are not run.
extends_documentation_fragment:
  - vesk.modem.connection
options:
  command:
    description:
      - The network command.
    type: str
    required: true
    choices: [state, table, net_start, table_clear, exclude, bridge_on, bridge_off]
  router:
    description:
      - The router's serial number (nine characters), for C(exclude) and C(bridge_on).
    type: str
  coordinator:
    description:
      - The coordinator's serial number (nine characters), for C(bridge_on) and C(bridge_off).
    type: str
attributes:
  check_mode:
    support: full
    description: C(state) and C(table) run as usual; the commands that change something are not run.
  diff_mode:
    support: none
author:
  - Tavrelo
"""

EXAMPLES = r"""
- name: Start the network on the coordinator
  vesk.modem.network:
    port: /dev/ttyUSB0
    command: net_start

- name: Router table
  vesk.modem.network:
    port: /dev/ttyUSB0
    command: table
  register: table

- name: Report it
  ansible.builtin.debug:
    msg: "{{ table.routers | map(attribute='serial_number') | list }}"

- name: Network state as facts
  vesk.modem.network:
    port: /dev/ttyUSB0
    command: state

- name: Current channel
  ansible.builtin.debug:
    var: vesk_modem_network.current_channel

- name: Exclude a lost router
  vesk.modem.network:
    port: /dev/ttyUSB0
    command: exclude
    router: "200000007"

- name: Bridge between the coordinator and one router
  vesk.modem.network:
    port: /dev/ttyUSB0
    command: bridge_on
    coordinator: "100000001"
    router: "200000001"
"""

RETURN = r"""
port:
  description: The port as veskctl named it.
  returned: when veskctl ran
  type: str
  sample: COM3
network:
  description: The network state (C(command=state)), with snake_case keys.
  returned: success, command=state
  type: dict
  contains:
    current_channel:
      description: The channel the network runs on.
      type: int
      sample: 11
    network_status:
      description: The network status as the desktop tool shows it (Russian).
      type: str
    network_status_code:
      description: The status byte.
      type: int
      sample: 9
    network_address:
      description: The modem's network address, four hex digits.
      type: str
      sample: "0000"
    parent_address:
      description: The parent's network address, four hex digits.
      type: str
      sample: "ffff"
    parent_mac:
      description: The parent's MAC address.
      type: str
    coordinator_mac:
      description: The coordinator's MAC address.
      type: str
    neighbour_count:
      description: The number of neighbours.
      type: int
    black_list:
      description: The black list, network addresses of four hex digits.
      type: list
      elements: str
routers:
  description: The router table (C(command=table)).
  returned: success, command=table
  type: list
  elements: dict
  contains:
    serial_number:
      description: The router's serial number.
      type: str
      sample: "200000001"
    mac_address:
      description: The router's MAC address.
      type: str
    network_address:
      description: The router's network address, four hex digits.
      type: str
    parent_address:
      description: Its parent's network address, four hex digits.
      type: str
    status:
      description: The router's last restart reason (Russian text).
      type: str
    status_code:
      description: The restart reason byte.
      type: int
router:
  description: The router excluded (C(command=exclude)).
  returned: success, command=exclude, not in check mode
  type: str
result:
  description: The BRIDGE result code (1 on, 2 off).
  returned: success, command=bridge_on or bridge_off, not in check mode
  type: int
text:
  description: The BRIDGE result as text.
  returned: success, command=bridge_on or bridge_off, not in check mode
  type: str
ansible_facts:
  description: C(vesk_modem_network), the same dict as I(network).
  returned: success, command=state
  type: dict
msg:
  description: On failure, veskctl's own failure text (or the module's, for a bad parameter or a missing veskctl).
  returned: failure
  type: str
error_code:
  description:
    - On failure, the code of veskctl's JSON output (C(refused), C(port_open_failed), C(no_answer), ...),
      C(invalid_value) for a parameter refused before veskctl ran, C(veskctl_not_found) when veskctl is missing.
  returned: failure
  type: str
  sample: refused
rc:
  description: On failure, veskctl's exit status.
  returned: failure when veskctl ran
  type: int
hint:
  description: On failure, veskctl's hint, when it gives one.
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
from ansible_collections.vesk.modem.plugins.module_utils.veskctl import (
    MESSAGES,
    NETWORK_CHANGES,
    base_argv,
    network_result,
    network_subcommand,
)


def main():
    module = AnsibleModule(
        argument_spec=connection_options(
            command=dict(
                type="str",
                required=True,
                choices=["state", "table", "net_start", "table_clear", "exclude", "bridge_on", "bridge_off"],
            ),
            router=dict(type="str"),
            coordinator=dict(type="str"),
        ),
        required_if=[
            ("command", "exclude", ("router",)),
            ("command", "bridge_on", ("coordinator", "router")),
            ("command", "bridge_off", ("coordinator",)),
        ],
        supports_check_mode=True,
    )

    def work():
        command = module.params["command"]
        veskctl = find_veskctl(module)
        subcommand = network_subcommand(module.params)
        argv = base_argv(veskctl, module.params) + subcommand  # the values are checked in check mode too
        changes = command in NETWORK_CHANGES
        if changes and module.check_mode:
            return dict(changed=True, msg=MESSAGES["check_mode_action"].format(" ".join(subcommand)))
        obj = run_veskctl(module, argv)
        result = network_result(command, obj)
        result["changed"] = changes
        result["port"] = obj.get("port")
        return result

    run_module(module, work)


if __name__ == "__main__":
    main()
