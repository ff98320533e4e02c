# -*- coding: utf-8 -*-
# Copyright: 2026 Tavrelo
# All rights reserved; see LICENSE.
"""The veskctl side of the modules, without Ansible: command lines, JSON mapping, failures.

Run: cd ansible && python3 -m unittest discover -s ansible_collections/vesk/modem/tests/unit -t .
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import stat
import tempfile
import unittest

from ansible_collections.vesk.modem.plugins.module_utils import common
from ansible_collections.vesk.modem.plugins.module_utils import veskctl as v

# Objects as veskctl --json prints them (docs/json.md).
READ_OK = (
    '{"channelMask":501760,"channels":[1,3,5,6,7,8],"command":"read","deviceMode":"coordinator",'
    '"deviceModeText":"координатор","hardwareVersion":"12","lastErrorEvent":null,"lastStartEvent":null,'
    '"macAddress":"00:1b:c5:0c:60:00:00:01","ok":true,"panId":"00ab","port":"COM1","schema":1,'
    '"serialNumber":"100000001","softwareVersion":"1.4.2.17","typeDesignation":"VESK M-2.04.1.001",'
    '"uart":{"baud":115200,"dataBits":8,"parity":"none","stopBits":1,"timeoutMs":10}}\n'
)
PORT_FAILED = (
    '{"command":"read","error":{"code":"port_open_failed","exit":3,"hint":"COM9: no serial device is known '
    'by this name","text":"Невозможно открыть порт COM9 / ошибка"},"ok":false,"port":"COM9","schema":1}\n'
)
WRONG_MODEM = (
    '{"changed":false,"changes":{},"command":"write","dryRun":false,"error":{"code":"wrong_modem","exit":1,'
    '"text":"профиль снят с модема 100000002, а это модем 100000001"},"ok":false,"port":"COM1","schema":1,'
    '"serialNumber":"100000001"}\n'
)
WRITE_DRY = (
    '{"changed":false,"changes":{"panId":{"from":"1a2b","to":"00ab"},"uart":{"from":{"baud":115200,'
    '"dataBits":8,"parity":"none","stopBits":1,"timeoutMs":10},"to":{"baud":9600,"dataBits":8,'
    '"parity":"none","stopBits":1,"timeoutMs":10}}},"command":"write","dryRun":true,"ok":true,'
    '"port":"COM1","schema":1,"serialNumber":"100000001"}\n'
)
WRITE_REACH = (
    '{"changed":true,"changes":{"channels":{"from":[1,2],"to":[11,12]}},"command":"write","dryRun":false,'
    '"ok":true,"port":"COM1","reach":{"baud":9600,"dataBits":8,"options":"-b 9600 --parity even",'
    '"parity":"even","stopBits":1},"schema":1,"serialNumber":"100000001"}\n'
)
WRITE_SAME = (
    '{"changed":false,"changes":{},"command":"write","dryRun":false,"ok":true,"port":"COM1","schema":1,'
    '"serialNumber":"100000001"}\n'
)
NET_STATE = (
    '{"blackList":["1234","0005"],"command":"net-state","coordinatorMac":"00:1b:c5:0c:60:00:00:01",'
    '"currentChannel":11,"neighbourCount":3,"networkAddress":"0000","networkStatus":"сеть создана",'
    '"networkStatusCode":9,"ok":true,"parentAddress":"ffff","parentMac":"ff:ff:ff:ff:ff:ff:ff:ff",'
    '"port":"COM1","schema":1}\n'
)
TABLE = (
    '{"command":"table","ok":true,"port":"COM1","routers":[{"macAddress":"00:1b:c5:0c:61:00:00:01",'
    '"networkAddress":"0001","parentAddress":"0000","serialNumber":"200000001","status":"питание",'
    '"statusCode":0}],"schema":1}\n'
)


class NamesAndValues(unittest.TestCase):
    def test_snake_case(self):
        cases = [
            ("serialNumber", "serial_number"),
            ("deviceModeText", "device_mode_text"),
            ("panId", "pan_id"),
            ("timeoutMs", "timeout_ms"),
            ("networkStatusCode", "network_status_code"),
            ("channels", "channels"),
            ("uart", "uart"),
        ]
        for camel, snake in cases:
            self.assertEqual(v.snake_case(camel), snake)

    def test_snake_keys_at_every_depth_values_kept(self):
        self.assertEqual(
            v.snake_keys({"uart": {"stopBits": 1}, "routers": [{"serialNumber": "panId"}]}),
            {"uart": {"stop_bits": 1}, "routers": [{"serial_number": "panId"}]},
        )

    def test_pan_id(self):
        for given, expected in [("1a2b", "1a2b"), ("AB", "00ab"), ("0x12", "0012"), (1234, "1234"), (" ff ", "00ff")]:
            self.assertEqual(v.normalize_pan_id(given), expected)
        for bad in ["", "12345", "xyz", "0x", "-1", "1 2"]:
            with self.assertRaises(v.InputError, msg=bad):
                v.normalize_pan_id(bad)

    def test_channels(self):
        self.assertEqual(v.normalize_channels([13, 11, 13, "12"]), [11, 12, 13])
        for bad in [[], [0], [17], ["a"], [True], "1,2", None]:
            with self.assertRaises(v.InputError, msg=repr(bad)):
                v.normalize_channels(bad)

    def test_channel_list_text(self):
        cases = [([1, 3, 5, 6, 7, 8], "1,3,5-8"), ([1, 2], "1,2"), (list(range(1, 17)), "1-16"), ([16], "16")]
        for channels, text in cases:
            self.assertEqual(v.channel_list_text(channels), text)

    def test_uart(self):
        self.assertEqual(
            v.normalize_uart({"baud": "9600", "parity": "EVEN", "stop_bits": 2, "data_bits": None, "timeout_ms": 0}),
            {"baud": 9600, "parity": "even", "stop_bits": 2, "timeout_ms": 0},
        )
        for bad in [{"speed": 9600}, {"baud": 9601}, {"parity": "mark"}, {"timeout_ms": 256}, {"timeout_ms": "x"},
                    {"data_bits": 7}, "9600"]:
            with self.assertRaises(v.InputError, msg=repr(bad)):
                v.normalize_uart(bad)

    def test_serial_and_port(self):
        self.assertEqual(v.check_serial("router", "200000001"), "200000001")
        for bad in ["-20000000", "12345678", "1234567890", "2000 0001", None]:
            with self.assertRaises(v.InputError, msg=repr(bad)):
                v.check_serial("router", bad)
        self.assertEqual(v.check_port("rfc2217://gw:4001"), "rfc2217://gw:4001")
        for bad in ["", "-p", None, "COM1\n"]:
            with self.assertRaises(v.InputError, msg=repr(bad)):
                v.check_port(bad)


class CommandLines(unittest.TestCase):
    def test_base_with_and_without_line_settings(self):
        self.assertEqual(v.read_argv("/usr/bin/veskctl", {"port": "COM3"}),
                         ["/usr/bin/veskctl", "--quiet", "--json", "--port=COM3", "read"])
        params = {"port": "/dev/ttyUSB0", "baud": 9600, "parity": "even", "data_bits": 8, "stop_bits": 2}
        self.assertEqual(
            v.read_argv("veskctl", params),
            ["veskctl", "--quiet", "--json", "--port=/dev/ttyUSB0", "--baud=9600", "--parity=even",
             "--data-bits=8", "--stop-bits=2", "read"],
        )

    def test_write(self):
        params = {"port": "COM1", "pan_id": "AB", "channels": [12, 11, 13], "uart": {"baud": 9600, "timeout_ms": 20}}
        values = v.write_values(params)
        self.assertEqual(
            v.write_argv("veskctl", params, values, dry_run=True),
            ["veskctl", "--quiet", "--json", "--port=COM1", "write", "--pan-id=00ab", "--channels=11-13",
             "--uart-baud=9600", "--uart-timeout=20", "--dry-run"],
        )
        params = {"port": "COM1", "profile": "/b.json", "any_modem": True}
        self.assertEqual(
            v.write_argv("veskctl", params, v.write_values(params), "/b.json"),
            ["veskctl", "--quiet", "--json", "--port=COM1", "write", "--profile=/b.json", "--any-modem"],
        )

    def test_write_needs_something(self):
        with self.assertRaises(v.InputError):
            v.write_values({"port": "COM1", "pan_id": None, "channels": None, "uart": None, "profile": None})

    def test_network(self):
        base = ["veskctl", "--quiet", "--json", "--port=COM1"]
        cases = [
            ({"command": "state"}, ["net-state"]),
            ({"command": "table"}, ["table"]),
            ({"command": "net_start"}, ["net-start"]),
            ({"command": "table_clear"}, ["table-clear"]),
            ({"command": "exclude", "router": "200000002"}, ["exclude", "200000002"]),
            ({"command": "bridge_on", "coordinator": "100000001", "router": "200000001"},
             ["bridge-on", "100000001", "200000001"]),
            ({"command": "bridge_off", "coordinator": "100000001"}, ["bridge-off", "100000001"]),
        ]
        for params, tail in cases:
            params["port"] = "COM1"
            self.assertEqual(v.network_argv("veskctl", params), base + tail)
        with self.assertRaises(v.InputError):
            v.network_argv("veskctl", {"port": "COM1", "command": "exclude", "router": "--all-ports"})

    def test_backup_needs_absolute_path(self):
        self.assertEqual(v.backup_argv("veskctl", {"port": "COM1"}, "/tmp/b.json")[-2:], ["backup", "/tmp/b.json"])
        with self.assertRaises(v.InputError):
            v.backup_argv("veskctl", {"port": "COM1"}, "-b.json")

    def test_backup_path(self):
        self.assertEqual(v.backup_path("/b/m.json", False, "100000001"), "/b/m.json")
        self.assertEqual(v.backup_path("/b", True, "100000001"), "/b/100000001.json")
        self.assertEqual(v.backup_path("b/", False, "100000001"), "b/100000001.json")
        for bad in ["../../x", "", None, ".hidden"]:
            with self.assertRaises(v.VeskctlFailure, msg=repr(bad)):
                v.backup_path("/b/", False, bad)

    def test_same_backup_apart_from_meta(self):
        taken = json.dumps({"schema": 1, "panId": "1a2b", "meta": {"time": "2026-12-18T02:00:00Z"}})
        cases = [
            (None, False),
            (json.dumps({"schema": 1, "panId": "1a2b", "meta": {"time": "2026-12-17T09:30:00Z", "host": "gw"}}), True),
            (json.dumps({"schema": 1, "panId": "1a2b"}), True),
            (json.dumps({"schema": 1, "panId": "0001", "meta": {"time": "2026-12-18T02:00:00Z"}}), False),
            ("not json", False),
            ("[1, 2]", False),
        ]
        for stored, same in cases:
            self.assertEqual(v.same_backup(stored, taken), same, stored)
        self.assertTrue(v.same_backup("not json", "not json"))


class GuardProfile(unittest.TestCase):
    VALUES = {"pan_id": "00ab", "channels": [11, 12], "uart": {"baud": 9600}}

    def test_carries_the_expected_serial_and_the_values(self):
        self.assertEqual(
            v.guard_profile(self.VALUES, "100000001"),
            {"schema": 1, "kind": "veskctl-profile", "identity": {"serialNumber": "100000001"}, "panId": "00ab",
             "channels": [11, 12], "uart": {"baud": 9600}},
        )

    def test_user_profile_values_kept_options_win(self):
        user = {"schema": 1, "kind": "veskctl-profile", "identity": {"serialNumber": "100000001", "macAddress": "m"},
                "panId": "1111", "channelMask": 14336, "uart": {"baud": 115200, "parity": "even"}}
        values = {"pan_id": None, "channels": None, "uart": {"baud": 9600}}
        self.assertEqual(
            v.guard_profile(values, "100000001", user, "/p.json"),
            {"schema": 1, "kind": "veskctl-profile", "identity": {"serialNumber": "100000001"}, "panId": "1111",
             "channelMask": 14336, "uart": {"baud": 9600, "parity": "even"}},
        )

    def test_profile_of_another_modem(self):
        user = {"identity": {"serialNumber": "100000002"}, "panId": "1111"}
        with self.assertRaises(v.VeskctlFailure) as caught:
            v.guard_profile(self.VALUES, "100000001", user, "/p.json")
        self.assertEqual(caught.exception.error_code, "wrong_modem")
        guard = v.guard_profile(self.VALUES, "100000001", user, "/p.json", any_modem=True)
        self.assertEqual(guard["identity"], {"serialNumber": "100000001"})

    def test_load_profile(self):
        self.assertEqual(v.load_profile("/p", '{"panId": "1a2b"}'), {"panId": "1a2b"})
        for bad in ["[1]", "{", ""]:
            with self.assertRaises(v.VeskctlFailure) as caught:
                v.load_profile("/p", bad)
            self.assertEqual(caught.exception.error_code, "bad_profile")


class Output(unittest.TestCase):
    def test_read_maps_to_snake_case(self):
        obj = v.parse_output(0, READ_OK, "")
        info = v.modem_info(obj)
        self.assertEqual(info["serial_number"], "100000001")
        self.assertEqual(info["pan_id"], "00ab")
        self.assertEqual(info["channels"], [1, 3, 5, 6, 7, 8])
        self.assertEqual(info["uart"], {"baud": 115200, "data_bits": 8, "parity": "none", "stop_bits": 1,
                                        "timeout_ms": 10})
        self.assertEqual(info["device_mode"], "coordinator")
        self.assertEqual(info["software_version"], "1.4.2.17")
        for envelope in ["schema", "command", "ok", "port", "error"]:
            self.assertNotIn(envelope, info)

    def test_failure_carries_text_code_rc_hint(self):
        with self.assertRaises(v.VeskctlFailure) as caught:
            v.parse_output(3, PORT_FAILED, "Невозможно открыть порт COM9 / ошибка\n")
        self.assertEqual(
            caught.exception.result(),
            {"msg": "Невозможно открыть порт COM9 / ошибка", "error_code": "port_open_failed", "rc": 3,
             "hint": "COM9: no serial device is known by this name",
             "stderr": "Невозможно открыть порт COM9 / ошибка\n"},
        )

    def test_failure_keeps_the_data_read(self):
        with self.assertRaises(v.VeskctlFailure) as caught:
            v.parse_output(1, WRONG_MODEM, "")
        r = caught.exception.result()
        self.assertEqual((r["error_code"], r["rc"], r["serial_number"]), ("wrong_modem", 1, "100000001"))
        self.assertEqual(r["msg"], "профиль снят с модема 100000002, а это модем 100000001")

    def test_output_that_is_not_the_contract(self):
        cases = [(0, "Серийный номер: 100000001\n"), (0, ""), (0, '{"schema": 2, "ok": true}\n'),
                 (1, '{"no": "schema"}\n')]
        for rc, out in cases:
            with self.assertRaises(v.VeskctlFailure, msg=out) as caught:
                v.parse_output(rc, out, "")
            self.assertEqual(caught.exception.error_code, "bad_output")
            self.assertEqual(caught.exception.rc, rc)

    def test_ok_object_with_a_failed_exit_is_a_failure(self):
        with self.assertRaises(v.VeskctlFailure) as caught:
            v.parse_output(1, READ_OK, "запись в stdout не удалась\n")
        self.assertEqual((caught.exception.rc, caught.exception.msg), (1, "запись в stdout не удалась"))

    def test_write_results(self):
        dry = v.parse_output(0, WRITE_DRY, "")
        self.assertEqual(v.write_result(dry, dry_run=True)["changed"], True)
        self.assertEqual(v.write_result(dry, dry_run=True)["changes"]["uart"]["to"]["data_bits"], 8)
        same = v.parse_output(0, WRITE_SAME, "")
        self.assertEqual(v.write_result(same, dry_run=False),
                         {"changed": False, "changes": {}, "serial_number": "100000001", "dry_run": False})
        self.assertEqual(v.write_result(same, dry_run=True)["changed"], False)
        reach = v.write_result(v.parse_output(0, WRITE_REACH, ""), dry_run=False)
        self.assertEqual(reach["changed"], True)
        self.assertEqual(reach["reach"], {"baud": 9600, "data_bits": 8, "options": "-b 9600 --parity even",
                                          "parity": "even", "stop_bits": 1})

    def test_diff(self):
        diff = v.write_diff(v.parse_output(0, WRITE_DRY, ""), "COM1")
        self.assertEqual(diff["before"]["pan_id"], "1a2b")
        self.assertEqual(diff["after"]["pan_id"], "00ab")
        self.assertEqual(diff["after"]["uart"]["baud"], 9600)
        self.assertEqual(sorted(diff["before"]), ["pan_id", "uart"])
        self.assertEqual(v.write_diff(v.parse_output(0, WRITE_SAME, ""), "COM1")["after"], {})

    def test_network_results(self):
        state = v.network_result("state", v.parse_output(0, NET_STATE, ""))
        self.assertEqual(state["network"]["current_channel"], 11)
        self.assertEqual(state["network"]["black_list"], ["1234", "0005"])
        self.assertEqual(state["ansible_facts"], {"vesk_modem_network": state["network"]})
        table = v.network_result("table", v.parse_output(0, TABLE, ""))
        self.assertEqual(table["routers"][0]["serial_number"], "200000001")
        self.assertEqual(table["routers"][0]["status_code"], 0)


class FakeModule:
    """Stands in for AnsibleModule in the few calls common.py makes."""

    def __init__(self, params, path=()):
        self.params = params
        self.path = path
        self.failed = None
        self.exited = None

    def get_bin_path(self, name):
        for folder in self.path:
            candidate = os.path.join(folder, name)
            if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
                return candidate
        return None

    def fail_json(self, **kwargs):
        self.failed = kwargs
        raise SystemExit(1)

    def exit_json(self, **kwargs):
        self.exited = kwargs
        raise SystemExit(0)


class FindAndRun(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.tool = os.path.join(self.folder, "veskctl")
        with open(self.tool, "w") as f:
            f.write("#!/bin/sh\n")
        os.chmod(self.tool, stat.S_IRWXU)

    def tearDown(self):
        os.unlink(self.tool)
        os.rmdir(self.folder)

    def test_found_in_path_or_given(self):
        self.assertEqual(common.find_veskctl(FakeModule({}, [self.folder])), self.tool)
        self.assertEqual(common.find_veskctl(FakeModule({"veskctl": self.tool})), self.tool)
        self.assertEqual(common.find_veskctl(FakeModule({"veskctl": "veskctl"}, [self.folder])), self.tool)

    def test_missing_says_so(self):
        for params in [{}, {"veskctl": "/no/such/veskctl"}, {"veskctl": self.folder}]:
            with self.assertRaises(v.VeskctlFailure) as caught:
                common.find_veskctl(FakeModule(params, ["/no/such/folder"]))
            self.assertEqual(caught.exception.error_code, "veskctl_not_found")
            self.assertIn("veskctl was not found on the managed host", caught.exception.msg)
        os.chmod(self.tool, stat.S_IRUSR)
        with self.assertRaises(v.VeskctlFailure):
            common.find_veskctl(FakeModule({"veskctl": self.tool}))

    def test_run_module_fails_the_same_way_everywhere(self):
        def bad_value():
            raise v.InputError("pan_id must be ...")

        def failed():
            raise v.VeskctlFailure("нет ответа", "no_answer", rc=1)

        cases = [
            (bad_value, {"msg": "pan_id must be ...", "error_code": "invalid_value"}),
            (failed, {"msg": "нет ответа", "error_code": "no_answer", "rc": 1}),
        ]
        for work, expected in cases:
            module = FakeModule({})
            with self.assertRaises(SystemExit):
                common.run_module(module, work)
            self.assertEqual(module.failed, expected)
        module = FakeModule({})
        with self.assertRaises(SystemExit):
            common.run_module(module, lambda: {"changed": False, "port": "COM1"})
        self.assertEqual(module.exited, {"changed": False, "port": "COM1"})


if __name__ == "__main__":
    unittest.main()
