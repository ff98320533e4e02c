#!/usr/bin/python3
"""Ansible on a fleet: the provisioning playbook (tests/ansible/provision.yml: config with
expected_serial, PAN ID, channels, interface time-out) on N vesksim modems, one inventory host
each, with F forks, against the same playbook on one modem.

Figures (medians of --repeat runs; every run writes, the plan alternates between two):
- fixed: the playbook with no task selected (ansible-playbook's start, inventory, play);
- veskctl: `veskctl write` of the same plan on one modem, without Ansible;
- one: the playbook on one modem; Ansible's overhead per modem = one - fixed - veskctl;
- fleet: the playbook on N modems; ratio = fleet / one;
- goal: fleet <= ceil(N / F) x (one - fixed) + fixed;
- CPU: user + system time of each playbook run with all it waited for (Ansible's forks, the
  modules, veskctl); fleet CPU / cores is what the fleet cannot go below on this machine.
Prints a Markdown table; writes the figures as JSON (--json).
"""

import argparse
import json
import math
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "ansible"))

from sim_fleet import HERE, VESKCTL_DIR, ansible_env, start_modems, write_inventory  # noqa: E402

PLANS = [("0a0a", "11,12,13", 20), ("0b0b", "14,15", 30)]
FIRST_COM = 101


CPU = []  # CPU seconds (user + system) of the last timed command and everything it waited for


def timed(cmd, env):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=900)
    seconds = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    CPU[:] = [after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime]
    return seconds, done


def playbook(env, inventory, plan, *more):
    pan_id, channels, timeout = plan
    extra = json.dumps({"plan_pan_id": pan_id, "plan_channels": [int(c) for c in channels.split(",")],
                        "plan_timeout_ms": timeout})
    seconds, done = timed(["ansible-playbook", "-i", inventory, os.path.join(HERE, "provision.yml"),
                           "-e", extra] + list(more), env)
    out = json.loads(done.stdout.decode("utf-8"))
    return seconds, done.returncode, out["stats"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--modems", type=int, default=32)
    parser.add_argument("--forks", type=int, default=8)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--quick", action="store_true", help="4 modems, 2 forks, one run each")
    parser.add_argument("--json", help="write the figures here")
    args = parser.parse_args()
    if args.quick:
        args.modems, args.forks, args.repeat = 4, 2, 1

    work = tempfile.mkdtemp(prefix="vesk-ansible-bench-")
    env = ansible_env(work, forks=args.forks)
    sims = []
    try:
        sims = start_modems(work, env, args.modems, FIRST_COM)
        inventory = os.path.join(work, "inventory.json")
        write_inventory(inventory, sims)
        first = "m%d" % sims[0].number
        veskctl = os.path.join(VESKCTL_DIR, "veskctl")
        fixed, direct, one, fleet = [], [], [], []
        cpu = {"one": [], "fleet": []}
        run = 0
        for _ in range(args.repeat):
            seconds, rc, _stats = playbook(env, inventory, PLANS[0], "--limit", first, "--tags", "no-such-tag")
            fixed.append(seconds)
            for samples, limit in ((direct, None), (one, first), (fleet, "modems")):
                plan = PLANS[run % 2]
                run += 1
                if limit is None:
                    pan_id, channels, timeout = plan
                    seconds, done = timed([veskctl, "--quiet", "--json", "--port=" + sims[0].port, "write",
                                           "--pan-id=" + pan_id, "--channels=" + channels,
                                           "--uart-timeout=%d" % timeout], env)
                    if done.returncode != 0 or not json.loads(done.stdout)["changed"]:
                        raise RuntimeError("veskctl write did not write: %s" % done.stdout)
                else:
                    seconds, rc, stats = playbook(env, inventory, plan, "--limit", limit)
                    cpu["one" if limit == first else "fleet"].append(CPU[0])
                    changed = sum(s["changed"] for s in stats.values())
                    expected = 1 if limit == first else args.modems
                    if rc != 0 or changed != expected:
                        raise RuntimeError("the playbook changed %d of %d modems (exit %d)" % (changed, expected, rc))
                samples.append(seconds)
        f, v, o, n = (statistics.median(x) for x in (fixed, direct, one, fleet))
        cpu_one, cpu_fleet = statistics.median(cpu["one"]), statistics.median(cpu["fleet"])
        cores = os.cpu_count() or 1
        rounds = math.ceil(args.modems / args.forks)
        goal = rounds * (o - f) + f
        figures = {
            "modems": args.modems, "forks": args.forks, "repeat": args.repeat,
            "fixed_s": round(f, 3), "veskctl_s": round(v, 3), "one_s": round(o, 3), "fleet_s": round(n, 3),
            "ratio": round(n / o, 2), "goal_s": round(goal, 3), "within_goal": n <= goal,
            "overhead_per_modem_s": round(o - f - v, 3),
            "fleet_per_modem_s": round((n - f) / args.modems, 3),
            "cpu_one_s": round(cpu_one, 3), "cpu_fleet_s": round(cpu_fleet, 3), "cores": cores,
        }
    finally:
        for sim in sims:
            sim.stop()
        shutil.rmtree(work, ignore_errors=True)

    print("")
    print("| Ansible fleet (%d modems, forks %d, median of %d) | figure |" % (args.modems, args.forks, args.repeat))
    print("|---|---|")
    print("| ansible-playbook fixed cost (no task) | %.2f s |" % f)
    print("| veskctl write alone, one modem | %.2f s |" % v)
    print("| playbook, one modem | %.2f s |" % o)
    print("| Ansible's overhead per modem (one - fixed - veskctl) | %.2f s |" % (o - f - v))
    print("| playbook, %d modems | %.2f s (%.2f s a modem beyond the fixed cost) |"
          % (args.modems, n, (n - f) / args.modems))
    print("| ratio fleet / one modem | %.2f |" % (n / o))
    print("| CPU (user + system) of the run: one modem / fleet | %.2f s / %.2f s (%.2f s a modem) |"
          % (cpu_one, cpu_fleet, cpu_fleet / args.modems))
    print("| fleet's CPU spread over the %d cores | %.2f s |" % (cores, cpu_fleet / cores))
    print("| goal: ceil(%d/%d) x (one - fixed) + fixed | %.2f s: %s |"
          % (args.modems, args.forks, goal, "met" if n <= goal else "not met"))
    if args.json:
        with open(args.json, "w") as out:
            json.dump(figures, out, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
