# -*- coding: utf-8 -*-
# Copyright: 2026 Tavrelo
# All rights reserved; see LICENSE.
"""The veskctl side of the vesk.modem modules, in plain Python (no Ansible here).

veskctl --json prints one object of schema 1 per command (docs/json.md). This file builds
its command lines from the modules' parameters, reads its output and turns it into the
modules' results: snake_case keys, and failures as msg, error_code and rc.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import re

SCHEMA = 1

# Codes of failures the modules find themselves, beside veskctl's own (docs/json.md).
VESKCTL_NOT_FOUND = "veskctl_not_found"
BAD_OUTPUT = "bad_output"

BAUD_RATES = (1200, 2400, 4800, 9600, 14400, 19200, 38400, 115200)
PARITIES = ("none", "even", "odd")
STOP_BITS = (1, 2)
DATA_BITS = (8, 9)
CHANNEL_COUNT = 16
SERIAL_LENGTH = 9

# The options of the PC's line, common to every module: module option -> veskctl option.
LINE_OPTIONS = (
    ("baud", "--baud"),
    ("parity", "--parity"),
    ("data_bits", "--data-bits"),
    ("stop_bits", "--stop-bits"),
)

# The modem's interface settings: key of the uart option -> (veskctl write option, profile key).
UART_SETTINGS = (
    ("baud", "--uart-baud", "baud"),
    ("parity", "--uart-parity", "parity"),
    ("stop_bits", "--uart-stop-bits", "stopBits"),
    ("data_bits", "--uart-data-bits", "dataBits"),
    ("timeout_ms", "--uart-timeout", "timeoutMs"),
)

# Keys every object carries; the data of a command are the others.
ENVELOPE_KEYS = ("schema", "command", "ok", "port", "error")

MESSAGES = {
    "not_found": "veskctl was not found on the managed host (looked for {0}); install the veskconfig "
    "package there or give its path in the option veskctl",
    "no_json": "veskctl printed no JSON object (exit status {0}); is it a veskctl with --json?",
    "bad_schema": "veskctl printed an object of schema {0}; this collection reads schema 1",
    "bad_pan_id": "pan_id must be 1 to 4 hexadecimal digits (1a2b), not {0!r}",
    "bad_channels": "channels must be a non-empty list of channel numbers 1 to 16, not {0!r}",
    "bad_uart_key": "uart has no setting {0!r} (baud, data_bits, parity, stop_bits, timeout_ms)",
    "bad_uart_value": "uart.{0} must be one of {1}, not {2!r}",
    "bad_timeout": "uart.timeout_ms must be a number 0 to 255, not {0!r}",
    "bad_serial": "{0} must be a serial number of nine characters (letters, digits), not {1!r}",
    "bad_port": "port must name a port (COM3, /dev/ttyUSB0, rfc2217://host:port), not {0!r}",
    "nothing_to_write": "give at least one of pan_id, channels, uart or profile",
    "profile_unreadable": "the profile {0} cannot be read: {1}",
    "profile_not_json": "the profile {0} is not a JSON object",
    "profile_other_modem": "the profile {0} was taken from the modem {1}, not from {2}; "
    "set any_modem to write it to another modem",
    "bad_file_serial": "the serial number {0!r} cannot name a backup file; give a file name as dest",
    "backup_not_absolute": "the backup's file must be an absolute path, not {0!r}",
    "dest_not_absolute": "dest must be an absolute path on the managed host, not {0!r}",
    "unknown_command": "unknown command {0!r}",
    "no_backup_content": "the module returned no backup content",
    "backup_not_written": "the backup cannot be written to {0}: {1}",
    "check_mode_action": "check mode: veskctl {0} was not run",
}


class InputError(ValueError):
    """A parameter refused before veskctl runs: nothing is sent to the modem."""


class VeskctlFailure(Exception):
    """A failed run of veskctl, or output it should not have printed."""

    def __init__(self, msg, error_code, rc=None, hint=None, data=None, stdout="", stderr=""):
        Exception.__init__(self, msg)
        self.msg = msg
        self.error_code = error_code
        self.rc = rc
        self.hint = hint
        self.data = data or {}
        self.stdout = stdout
        self.stderr = stderr

    def result(self):
        """The keys of the failed task, beside failed=True."""
        r = {"msg": self.msg, "error_code": self.error_code}
        if self.rc is not None:
            r["rc"] = self.rc
        if self.hint:
            r["hint"] = self.hint
        if self.stdout:
            r["stdout"] = self.stdout
        if self.stderr:
            r["stderr"] = self.stderr
        r.update(self.data)
        return r


# ---- names and values ---------------------------------------------------------------------

_CAMEL_BOUNDARY = re.compile(r"(?<=[a-z0-9])([A-Z])")


def snake_case(name):
    """serialNumber -> serial_number, deviceModeText -> device_mode_text."""
    return _CAMEL_BOUNDARY.sub(r"_\1", name).lower()


def snake_keys(value):
    """The value with every object key in snake_case, at every depth; values are kept."""
    if isinstance(value, dict):
        return dict((snake_case(k), snake_keys(v)) for k, v in value.items())
    if isinstance(value, list):
        return [snake_keys(v) for v in value]
    return value


def data_of(obj):
    """The data keys of a veskctl object (without schema, command, ok, port, error), snake_case."""
    return snake_keys(dict((k, v) for k, v in obj.items() if k not in ENVELOPE_KEYS))


def normalize_pan_id(value):
    """A PAN ID as veskctl prints it: four lower-case hex digits ("1a2b")."""
    text = str(value).strip()
    if text[:2] in ("0x", "0X"):
        text = text[2:]
    if not re.match(r"^[0-9a-fA-F]{1,4}$", text):
        raise InputError(MESSAGES["bad_pan_id"].format(value))
    return "%04x" % int(text, 16)


def normalize_channels(value):
    """The channels as a sorted list of distinct numbers 1..16."""
    if not isinstance(value, (list, tuple)) or not value:
        raise InputError(MESSAGES["bad_channels"].format(value))
    channels = set()
    for item in value:
        if isinstance(item, bool):
            raise InputError(MESSAGES["bad_channels"].format(value))
        try:
            number = int(str(item).strip(), 10)
        except ValueError:
            raise InputError(MESSAGES["bad_channels"].format(value))
        if not 1 <= number <= CHANNEL_COUNT:
            raise InputError(MESSAGES["bad_channels"].format(value))
        channels.add(number)
    return sorted(channels)


def channel_list_text(channels):
    """veskctl's LIST: runs of three or more as ranges, "1,3,5-8"."""
    parts = []
    i = 0
    while i < len(channels):
        j = i
        while j + 1 < len(channels) and channels[j + 1] == channels[j] + 1:
            j += 1
        if j - i >= 2:
            parts.append("%d-%d" % (channels[i], channels[j]))
        else:
            parts.extend(str(c) for c in channels[i:j + 1])
        i = j + 1
    return ",".join(parts)


def _choice(key, value, choices):
    for choice in choices:
        if str(value).strip().lower() == str(choice):
            return choice
    raise InputError(MESSAGES["bad_uart_value"].format(key, ", ".join(str(c) for c in choices), value))


def normalize_uart(value):
    """The desired interface settings: only the keys given, each checked and typed."""
    if not isinstance(value, dict):
        raise InputError(MESSAGES["bad_uart_key"].format(value))
    known = dict((key, None) for key, _, _ in UART_SETTINGS)
    for key in value:
        if key not in known:
            raise InputError(MESSAGES["bad_uart_key"].format(key))
    uart = {}
    for key, given in value.items():
        if given is None:
            continue
        if key == "baud":
            uart[key] = _choice(key, given, BAUD_RATES)
        elif key == "parity":
            uart[key] = _choice(key, given, PARITIES)
        elif key == "stop_bits":
            uart[key] = _choice(key, given, STOP_BITS)
        elif key == "data_bits":
            uart[key] = _choice(key, given, DATA_BITS)
        else:
            try:
                if isinstance(given, bool):
                    raise ValueError()
                timeout = int(str(given).strip(), 10)
            except ValueError:
                raise InputError(MESSAGES["bad_timeout"].format(given))
            if not 0 <= timeout <= 255:
                raise InputError(MESSAGES["bad_timeout"].format(given))
            uart[key] = timeout
    return uart


def check_serial(name, value):
    """A modem's serial number: nine printable characters that cannot pass for an option."""
    text = str(value)
    if len(text) != SERIAL_LENGTH or not re.match(r"^[0-9A-Za-z][\x21-\x7e]*$", text):
        raise InputError(MESSAGES["bad_serial"].format(name, value))
    return text


def check_port(value):
    text = str(value) if value is not None else ""
    if any(ord(c) < 0x20 or ord(c) == 0x7F for c in text):
        raise InputError(MESSAGES["bad_port"].format(value))
    text = text.strip()
    if not text or text.startswith("-"):
        raise InputError(MESSAGES["bad_port"].format(value))
    return text


# ---- command lines ------------------------------------------------------------------------


def base_argv(veskctl, params):
    """veskctl's path, the port and the PC's line settings, --quiet --json.

    Every value goes as --option=value, so that none can be taken for an option of its own.
    """
    argv = [veskctl, "--quiet", "--json", "--port=" + check_port(params.get("port"))]
    for key, option in LINE_OPTIONS:
        if params.get(key) is not None:
            argv.append("%s=%s" % (option, params[key]))
    return argv


def read_argv(veskctl, params):
    return base_argv(veskctl, params) + ["read"]


def backup_argv(veskctl, params, path):
    if not str(path).startswith("/"):
        raise InputError(MESSAGES["backup_not_absolute"].format(path))
    return base_argv(veskctl, params) + ["backup", path]


def write_values(params):
    """The desired values of the config module, checked: pan_id, channels, uart (each or None)."""
    values = {
        "pan_id": normalize_pan_id(params["pan_id"]) if params.get("pan_id") is not None else None,
        "channels": normalize_channels(params["channels"]) if params.get("channels") is not None else None,
        "uart": normalize_uart(params["uart"]) if params.get("uart") else None,
    }
    if not any(v for v in values.values()) and not params.get("profile"):
        raise InputError(MESSAGES["nothing_to_write"])
    return values


def write_argv(veskctl, params, values, profile_path=None, dry_run=False):
    """veskctl write with the values as options; a profile file, when given, carries the rest."""
    argv = base_argv(veskctl, params) + ["write"]
    if values.get("pan_id") is not None:
        argv.append("--pan-id=" + values["pan_id"])
    if values.get("channels"):
        argv.append("--channels=" + channel_list_text(values["channels"]))
    for key, option, _ in UART_SETTINGS:
        if values.get("uart") and key in values["uart"]:
            argv.append("%s=%s" % (option, values["uart"][key]))
    if profile_path:
        argv.append("--profile=" + profile_path)
    if params.get("any_modem"):
        argv.append("--any-modem")
    if dry_run:
        argv.append("--dry-run")
    return argv


def guard_profile(values, expected_serial, user_profile=None, user_profile_path=None, any_modem=False):
    """The profile that makes veskctl refuse any modem but expected_serial before it writes.

    veskctl checks a profile's identity.serialNumber against the modem it reads and refuses
    another one (wrong_modem) without sending a set frame. The module's values go in as well
    (a profile must carry something to write); a user's profile keeps its own values.
    """
    serial = check_serial("expected_serial", expected_serial)
    profile = dict(user_profile) if user_profile else {}
    if user_profile is not None:
        identity = profile.get("identity")
        theirs = identity.get("serialNumber") if isinstance(identity, dict) else None
        if theirs and theirs != serial and not any_modem:
            raise VeskctlFailure(
                MESSAGES["profile_other_modem"].format(user_profile_path, theirs, serial), "wrong_modem")
    profile["schema"] = SCHEMA
    profile["kind"] = "veskctl-profile"
    profile["identity"] = {"serialNumber": serial}
    if values.get("pan_id") is not None:
        profile["panId"] = values["pan_id"]
    if values.get("channels"):
        profile["channels"] = values["channels"]
    if values.get("uart"):
        uart = dict(profile.get("uart") or {}) if isinstance(profile.get("uart"), dict) else {}
        for key, _, profile_key in UART_SETTINGS:
            if key in values["uart"]:
                uart[profile_key] = values["uart"][key]
        profile["uart"] = uart
    return profile


def load_profile(path, text):
    """A user's profile file, as read from the managed host."""
    try:
        profile = json.loads(text)
    except ValueError:
        raise VeskctlFailure(MESSAGES["profile_not_json"].format(path), "bad_profile")
    if not isinstance(profile, dict):
        raise VeskctlFailure(MESSAGES["profile_not_json"].format(path), "bad_profile")
    return profile


def network_subcommand(params):
    """The network module's veskctl command and its arguments: net-state, table, net-start,
    table-clear, exclude SERIAL, bridge-on COORD ROUTER, bridge-off COORD."""
    command = params["command"]
    simple = {"state": "net-state", "table": "table", "net_start": "net-start", "table_clear": "table-clear"}
    if command in simple:
        return [simple[command]]
    if command == "exclude":
        return ["exclude", check_serial("router", params.get("router"))]
    if command == "bridge_on":
        return ["bridge-on", check_serial("coordinator", params.get("coordinator")),
                check_serial("router", params.get("router"))]
    if command == "bridge_off":
        return ["bridge-off", check_serial("coordinator", params.get("coordinator"))]
    raise InputError(MESSAGES["unknown_command"].format(command))


def network_argv(veskctl, params):
    return base_argv(veskctl, params) + network_subcommand(params)


# Commands of the network module that change the modem or the network.
NETWORK_CHANGES = ("net_start", "table_clear", "exclude", "bridge_on", "bridge_off")


# ---- output -------------------------------------------------------------------------------


def parse_output(rc, stdout, stderr):
    """The one object veskctl printed; a failure (VeskctlFailure) when it says ok is false.

    With one port veskctl prints exactly one object on one line. The failure carries the
    tool's own text as msg, the schema 1 code as error_code, the exit status as rc and the
    data keys read before the failure.
    """
    obj = None
    for line in (stdout or "").splitlines():
        line = line.strip()
        if not line:
            continue
        try:
            candidate = json.loads(line)
        except ValueError:
            continue
        if isinstance(candidate, dict) and "schema" in candidate and not candidate.get("summary"):
            obj = candidate
            break
    if obj is None:
        raise VeskctlFailure(MESSAGES["no_json"].format(rc), BAD_OUTPUT, rc=rc, stdout=stdout, stderr=stderr)
    if obj.get("schema") != SCHEMA:
        raise VeskctlFailure(MESSAGES["bad_schema"].format(obj.get("schema")), BAD_OUTPUT, rc=rc,
                             stdout=stdout, stderr=stderr)
    if obj.get("ok") is not True or rc != 0:
        error = obj.get("error") or {}
        raise VeskctlFailure(error.get("text") or (stderr or "").strip() or "veskctl failed",
                             error.get("code") or BAD_OUTPUT, rc=rc, hint=error.get("hint"),
                             data=data_of(obj), stderr=stderr)
    return obj


def modem_info(obj):
    """The modem as read by read or backup: snake_case keys, the file of backup left out."""
    info = data_of(obj)
    info.pop("file", None)
    return info


def write_result(obj, dry_run):
    """The config module's result of one write: changed, changes, diff, reach, serial_number.

    veskctl's changed is "written and saved"; with --dry-run it is false and changes lists
    what would be written, which is what check mode reports as changed.
    """
    changes = obj.get("changes") or {}
    result = {
        "changed": bool(changes) if dry_run else bool(obj.get("changed")),
        "changes": snake_keys(changes),
        "serial_number": obj.get("serialNumber"),
        "dry_run": bool(obj.get("dryRun")),
    }
    if "reach" in obj:
        result["reach"] = snake_keys(obj["reach"])
    return result


def write_diff(obj, port):
    """Ansible's diff of a write: before and after of each group that changes."""
    changes = snake_keys(obj.get("changes") or {})
    before = dict((group, change.get("from")) for group, change in changes.items())
    after = dict((group, change.get("to")) for group, change in changes.items())
    return {"before": before, "after": after, "before_header": "%s (modem)" % port,
            "after_header": "%s (desired)" % port}


def network_result(command, obj):
    """The network module's result keys for one command."""
    data = data_of(obj)
    if command == "state":
        return {"network": data, "ansible_facts": {"vesk_modem_network": data}}
    if command == "table":
        return {"routers": data.get("routers", [])}
    return data


def backup_path(dest, dest_is_folder, serial_number):
    """Where a backup goes: dest itself, or DEST/<serial number>.json when dest is a folder
    (an existing one, or a path ending in "/")."""
    if not (dest_is_folder or dest.endswith("/")):
        return dest
    if not serial_number or not re.match(r"^[0-9A-Za-z][0-9A-Za-z._-]*$", serial_number):
        raise VeskctlFailure(MESSAGES["bad_file_serial"].format(serial_number), "invalid_value")
    return dest.rstrip("/") + "/" + serial_number + ".json"


def same_backup(stored, taken):
    """True when a stored backup (text, or None when there is none) holds what a new one holds:
    the same JSON apart from "meta" (when and where each was taken), so that an unchanged
    modem's backup is left as it is."""
    if stored is None:
        return False
    try:
        old, new = json.loads(stored), json.loads(taken)
    except ValueError:
        return stored == taken
    if not (isinstance(old, dict) and isinstance(new, dict)):
        return old == new
    old.pop("meta", None)
    new.pop("meta", None)
    return old == new
