"""Modems for the Ansible tests and the fleet benchmark: vesksim processes on pseudo-terminals,
each with its own serial number, in a COM-name map of their own, and the environment that
runs Debian's ansible-playbook with the collection and the build's veskctl.

Each vesksim logs the frames it receives (-v), read back by `requests`; it is stopped by its PID.
"""

import json
import os
import re
import select
import subprocess
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.join(REPO, "tests", "ansible")
BUILD = os.path.abspath(os.path.join(REPO, os.environ.get("VESK_BUILD_DIR", "build")))
VESKCTL_DIR = os.path.join(BUILD, "tools", "veskctl")
VESKSIM = os.path.join(BUILD, "tools", "vesksim", "vesksim")

# Requests that change the modem: a set of the interface (02), PAN ID (03) or channel list (04)
# carries a payload, the same code without one reads; the save (01) and the network commands
# LEAVE NET, NET START and BRIDGE change something whatever they carry.
READ_WITH_EMPTY_PAYLOAD = (0x02, 0x03, 0x04)
ALWAYS_CHANGES = (0x01, 0x8A, 0x8B, 0x8C)


class Sim:
    """One vesksim on a pseudo-terminal, linked as COM<number> in the test's COM-name map."""

    def __init__(self, work, env, number, state):
        self.number = number
        self.state = state
        self.log = os.path.join(work, "sim-com%d.log" % number)
        with open(self.log, "wb") as err:
            self.process = subprocess.Popen([VESKSIM, "--com", str(number), "--state", state, "-v"],
                                            stdout=subprocess.PIPE, stderr=err, env=env)
        line = read_line(self.process.stdout, 20)
        if not line.startswith("COM%d " % number):
            self.stop()
            raise RuntimeError("vesksim did not start: %r" % line)
        self.port = "COM%d" % number

    def stop(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, 15)
            self.process.wait(20)
        self.process.stdout.close()

    def log_size(self):
        return os.path.getsize(self.log)

    def requests(self, since=0):
        """The request frames received after offset `since` of the log, as byte lists."""
        with open(self.log, "rb") as f:
            f.seek(since)
            text = f.read().decode("utf-8", "replace")
        frames = []
        for line in text.splitlines():
            m = re.match(r"^< ((?:[0-9A-F]{2} ?)+)$", line.strip())
            if m:
                frames.append([int(b, 16) for b in m.group(1).split()])
        return frames

    def changing_requests(self, since=0):
        return [f for f in self.requests(since)
                if f[1] in ALWAYS_CHANGES or (f[1] in READ_WITH_EMPTY_PAYLOAD and f[2] != 0)]

    def saved(self):
        with open(self.state) as f:
            return json.load(f)


def read_line(stream, seconds):
    deadline = time.monotonic() + seconds
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            break
        chunk = os.read(stream.fileno(), 1)
        if not chunk:
            break
        data += chunk
    return data.decode("utf-8", "replace").strip()


def ansible_env(work, forks=8):
    """The environment of ansible-playbook: collection, build's veskctl first in PATH, the
    modems' COM-name map, Ansible's temporary files under `work`, results as JSON on stdout."""
    env = dict(os.environ)
    for key in ("VESKCTL_PORT", "VESKCTL_BAUD", "ANSIBLE_CONFIG"):
        env.pop(key, None)
    env.update(
        XDG_CONFIG_HOME=os.path.join(work, "config"),
        PATH=VESKCTL_DIR + os.pathsep + env.get("PATH", "/usr/bin:/bin"),
        ANSIBLE_COLLECTIONS_PATH=os.path.join(REPO, "ansible"),
        ANSIBLE_CALLBACK_PLUGINS=os.path.join(HERE, "callback_plugins"),
        ANSIBLE_STDOUT_CALLBACK="results_json",
        ANSIBLE_LOCAL_TEMP=os.path.join(work, "ansible-local"),
        ANSIBLE_REMOTE_TEMP=os.path.join(work, "ansible-remote"),
        ANSIBLE_NOCOLOR="1",
        ANSIBLE_PIPELINING="1",
        ANSIBLE_FORKS=str(forks),
        ANSIBLE_PYTHON_INTERPRETER="/usr/bin/python3",
        ANSIBLE_INVENTORY_UNPARSED_WARNING="false",
    )
    return env


def serial_of(index):
    return "1%08d" % (11 + index)


def start_modems(work, env, count, first_com):
    """`count` modems, COM<first_com> on, serial numbers serial_of(0...); all stopped again
    when one does not start."""
    template = os.path.join(work, "template.json")
    Sim(work, env, 254, template).stop()
    with open(template) as f:
        base = json.load(f)
    sims = []
    try:
        for i in range(count):
            state = dict(base)
            state["serialNumber"] = serial_of(i)
            state["macAddress"] = "00:1b:c5:0c:60:00:%02x:%02x" % ((i + 1) >> 8, (i + 1) & 0xFF)
            path = os.path.join(work, "modem-%s.json" % serial_of(i))
            with open(path, "w") as f:
                json.dump(state, f)
            sims.append(Sim(work, env, first_com + i, path))
    except Exception:
        for sim in sims:
            sim.stop()
        raise
    return sims


def write_inventory(path, sims, **more):
    """One inventory host per modem (m<COM number>, connection local) in the group modems."""
    hosts = {}
    for i, sim in enumerate(sims):
        host = {"ansible_connection": "local", "modem_port": sim.port, "modem_serial": serial_of(i)}
        host.update(more)
        hosts["m%d" % sim.number] = host
    with open(path, "w") as f:
        json.dump({"modems": {"hosts": hosts}}, f)
