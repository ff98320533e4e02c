#!/usr/bin/python3
"""End-to-end: the vesk.modem collection run by Debian's ansible-core on localhost against
several vesksim modems on pseudo-terminals, through the veskctl of the build.

Each vesksim logs the frames it receives (-v); a set or save frame in that log after a check
mode run, a wrong serial or a refused value fails the test. The modems are started here
(sim_fleet.py) and stopped by their PIDs.

  VESK_BUILD_DIR=build /usr/bin/python3 tests/ansible/e2e_test.py
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from sim_fleet import HERE, Sim, ansible_env, serial_of, start_modems, write_inventory

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PLAYBOOK_SECONDS = 240
FIRST_COM = 11
SERIALS = [serial_of(i) for i in range(3)]


class Fleet(unittest.TestCase):
    """Three modems, one inventory host each (connection local)."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="vesk-ansible-")
        cls.env = ansible_env(cls.work)
        try:
            cls.sims = start_modems(cls.work, cls.env, len(SERIALS), FIRST_COM)
        except Exception:
            shutil.rmtree(cls.work, ignore_errors=True)
            raise
        cls.inventory = os.path.join(cls.work, "inventory.json")
        write_inventory(cls.inventory, cls.sims, work_dir=cls.work)

    @classmethod
    def tearDownClass(cls):
        for sim in cls.sims:
            sim.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def playbook(self, name, *args):
        cmd = ["ansible-playbook", "-i", self.inventory, os.path.join(HERE, name)] + list(args)
        done = subprocess.run(cmd, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=PLAYBOOK_SECONDS)
        try:
            out = json.loads(done.stdout.decode("utf-8"))
        except ValueError:
            self.fail("no JSON from ansible-playbook (%d): %s\n%s" % (done.returncode, done.stdout, done.stderr))
        return done.returncode, out

    @staticmethod
    def task(out, name):
        for play in out["plays"]:
            for task in play["tasks"]:
                if task["task"]["name"] == name:
                    return task["hosts"]
        raise KeyError(name)

    def sizes(self):
        return [sim.log_size() for sim in self.sims]

    def assert_nothing_changed_on_modems(self, sizes, saved):
        for sim, size, before in zip(self.sims, sizes, saved):
            self.assertEqual(sim.changing_requests(size), [], sim.port)
            self.assertTrue(sim.requests(size), "%s: the modem was not even read" % sim.port)
            self.assertEqual(sim.saved(), before, sim.port)

    def test_1_check_mode_changes_nothing_and_shows_the_diff(self):
        sizes, saved = self.sizes(), [sim.saved() for sim in self.sims]
        rc, out = self.playbook("provision.yml", "--check", "--diff")
        self.assertEqual(rc, 0, out["stats"])
        for host, r in self.task(out, "Channel plan").items():
            self.assertTrue(r["changed"], host)
            self.assertTrue(r["dry_run"], host)
            self.assertEqual(r["diff"]["before"]["pan_id"], "1a2b", host)
            self.assertEqual(r["diff"]["after"]["pan_id"], "00ab", host)
            self.assertEqual(r["diff"]["after"]["channels"], [11, 12, 13], host)
            self.assertEqual(r["diff"]["before"]["uart"]["timeout_ms"], 10, host)
            self.assertEqual(r["diff"]["after"]["uart"]["timeout_ms"], 20, host)
        self.assert_nothing_changed_on_modems(sizes, saved)

    def test_2_first_run_changes_all_second_none(self):
        rc, out = self.playbook("provision.yml")
        self.assertEqual(rc, 0, out["stats"])
        self.assertEqual(sorted(out["stats"]), sorted("m%d" % sim.number for sim in self.sims))
        for host, stats in out["stats"].items():
            self.assertEqual((stats["changed"], stats["failures"]), (1, 0), host)
        for sim in self.sims:
            state = sim.saved()
            self.assertEqual(state["panId"], "00ab")
            self.assertEqual(state["channelMask"], 0xE00000)  # channel c is bit c + 10
            self.assertEqual(state["uart"]["timeoutMs"], 20)
        for host, r in self.task(out, "Channel plan").items():
            self.assertEqual(sorted(r["changes"]), ["channels", "pan_id", "uart"], host)
            self.assertNotIn("diff", r)

        sizes, saved = self.sizes(), [sim.saved() for sim in self.sims]
        rc, out = self.playbook("provision.yml")
        self.assertEqual(rc, 0, out["stats"])
        for host, stats in out["stats"].items():
            self.assertEqual((stats["changed"], stats["ok"], stats["failures"]), (0, 1, 0), host)
        self.assert_nothing_changed_on_modems(sizes, saved)

    def test_3_every_module(self):
        sim = self.sims[1]
        host = "m%d" % sim.number
        before, saved = sim.log_size(), sim.saved()
        os.makedirs(os.path.join(self.work, "controller"), exist_ok=True)
        rc, out = self.playbook("modules.yml", "--limit", host)
        self.assertEqual(rc, 0, json.dumps(out["stats"]))

        def result(name):
            return self.task(out, name)[host]

        wrong = result("wrong serial")
        self.assertEqual((wrong["failed"], wrong["error_code"], wrong["rc"]), (True, "wrong_modem", 1))
        self.assertIn("100000099", wrong["msg"])
        self.assertEqual(wrong["serial_number"], SERIALS[1])
        absent = result("absent modem")
        self.assertEqual((absent["failed"], absent["error_code"], absent["rc"]), (True, "port_open_failed", 3))
        self.assertEqual(absent["msg"], "Невозможно открыть порт COM99 / ошибка")
        self.assertIn("COM99", absent["hint"])
        # Of all the tasks only exclude (twice: one refused), the restore's channels and the two
        # interface changes, each with its save, reach the modem with something that changes
        # it; the wrong serial's PAN ID never does.
        self.assertEqual([f[1] for f in sim.changing_requests(before)],
                         [0x8A, 0x8A, 0x04, 0x01, 0x02, 0x01, 0x02, 0x01])
        self.assertEqual(sim.saved()["panId"], saved["panId"])

        info = result("info")
        self.assertFalse(info["changed"])
        self.assertEqual(info["modem"]["serial_number"], SERIALS[1])
        self.assertEqual(info["modem"]["uart"]["timeout_ms"], sim.saved()["uart"]["timeoutMs"])
        self.assertEqual(info["modem"]["device_mode"], "coordinator")
        state = result("state")
        self.assertFalse(state["changed"])
        self.assertEqual(state["network"]["network_status_code"], 9)
        self.assertEqual(str(result("facts")["vesk_modem_network.current_channel"]), "11")
        table = result("table")
        self.assertEqual([r["serial_number"] for r in table["routers"]], ["200000001", "200000002", "200000003"])
        for name in ("net_start check mode", "exclude check mode"):
            self.assertTrue(result(name)["changed"], name)
        self.assertTrue(result("exclude")["changed"])
        self.assertEqual(result("exclude")["router"], "200000002")
        unknown = result("exclude unknown router")
        self.assertEqual((unknown["failed"], unknown["error_code"], unknown["rc"]), (True, "refused", 1))

        first, again = result("backup on host"), result("backup on host again")
        self.assertEqual((first["changed"], again["changed"]), (True, False))
        with open(os.path.join(self.work, "host-backup.json")) as f:
            stored = json.load(f)
        self.assertEqual(stored["identity"]["serialNumber"], SERIALS[1])
        self.assertEqual(stored, first["backup"])
        controller = result("backup on controller")
        self.assertTrue(controller["changed"])
        self.assertEqual(controller["dest"], os.path.join(self.work, "controller", SERIALS[1] + ".json"))
        self.assertNotIn("content", controller)
        with open(controller["dest"]) as f:
            on_controller = json.load(f)
        # Another backup of the same modem: the same settings, its own meta (its time).
        self.assertEqual(on_controller["meta"]["tool"], "veskctl")
        self.assertEqual({k: v for k, v in on_controller.items() if k != "meta"},
                         {k: v for k, v in stored.items() if k != "meta"})

        missing_folder = result("backup on controller into a missing folder")
        self.assertEqual((missing_folder["failed"], missing_folder["error_code"]), (True, "file_write_failed"))
        self.assertIn(os.path.join(self.work, "no", "such", "folder", SERIALS[1] + ".json"), missing_folder["msg"])

        restored = result("restore with expected serial")
        self.assertTrue(restored["changed"])
        self.assertEqual(restored["changes"], {"channels": {"from": info["modem"]["channels"], "to": [16]}})
        self.assertEqual(sim.saved()["channelMask"], 1 << 26)

        to9600 = result("interface to 9600")
        self.assertTrue(to9600["changed"])
        self.assertEqual(to9600["reach"], {"baud": 9600, "parity": "none", "data_bits": 8, "stop_bits": 1,
                                           "options": "-b 9600"})
        self.assertEqual(result("read at 9600")["modem"]["uart"]["baud"], 9600)
        self.assertTrue(result("back to 115200")["changed"])
        self.assertEqual(sim.saved()["uart"]["baudCode"], 128)

        bad = result("bad pan_id")
        self.assertEqual((bad["failed"], bad["error_code"]), (True, "invalid_value"))
        self.assertIn("pan_id", bad["msg"])
        missing = result("missing veskctl")
        self.assertEqual((missing["failed"], missing["error_code"]), (True, "veskctl_not_found"))
        self.assertIn("/nonexistent/veskctl", missing["msg"])
        self.assertNotIn("rc", missing)

    def test_4_example_site_playbook(self):
        """ansible/examples/site.yml over two gateway hosts: backup, plan, start, table report."""
        for i, sim in enumerate(self.sims):
            sim.stop()
            state = sim.saved()
            state["network"]["status"] = 0  # initialised, the network waits for its start
            with open(sim.state, "w") as f:
                json.dump(state, f)
            self.sims[i] = Sim(self.work, self.env, sim.number, sim.state)
        gateways = {
            "gw-a": {"vesk_modems": [{"port": s.port, "serial": ser} for s, ser in zip(self.sims[:2], SERIALS)]},
            "gw-b": {"vesk_modems": [{"port": self.sims[2].port, "serial": SERIALS[2]}]},
        }
        for gw in gateways.values():
            gw["ansible_connection"] = "local"
        inventory = os.path.join(self.work, "gateways.json")
        with open(inventory, "w") as f:
            json.dump({"gateways": {"hosts": gateways,
                                    "vars": {"vesk_site_plan": {"pan_id": "0c0c", "channels": [1, 2, 3, 4]}}}}, f)
        backups = os.path.join(self.work, "backups")
        cmd = ["ansible-playbook", "-i", inventory, os.path.join(REPO, "ansible", "examples", "site.yml"),
               "-e", "vesk_backup_root=" + backups]
        done = subprocess.run(cmd, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=PLAYBOOK_SECONDS)
        out = json.loads(done.stdout.decode("utf-8"))
        self.assertEqual(done.returncode, 0, json.dumps(out["stats"]))
        for sim, serial in zip(self.sims, SERIALS):
            self.assertTrue(os.path.isfile(os.path.join(backups, "gw-a" if sim in self.sims[:2] else "gw-b",
                                                        serial + ".json")), serial)
            self.assertEqual(sim.saved()["panId"], "0c0c")
            self.assertEqual([f[1] for f in sim.requests() if f[1] == 0x8B], [0x8B], sim.port)
        report = self.task(out, "Report the router table")
        lines = [r["msg"] for gw in ("gw-a", "gw-b") for r in report[gw]["results"]]
        self.assertEqual(len(lines), 3)
        self.assertTrue(lines[0].startswith(SERIALS[0] + " on COM%d: 3 routers" % FIRST_COM), lines[0])


if __name__ == "__main__":
    unittest.main(verbosity=2, argv=[sys.argv[0]] + sys.argv[1:])
