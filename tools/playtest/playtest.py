#!/usr/bin/env python3
"""Plays the real client through its input scripts against a real server, one class at a time.

  playtest.py --client vornith --server vornith-server --class shaman --out DIR [--window]

Starts the server on a free port in developer mode with short matches, then the client on a fresh profile with
tools/playtest/login.txt, class/<class>.txt and matches.txt as its input. Headless with a fixed time step unless
--window is given (then under the X display in $DISPLAY, writing a picture at every screen change into
DIR/pictures). Exits 0 when the client got through every step and its log shows every stage of the flow."""
import argparse
import os
import re
import shutil
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CLASSES = ["wizard", "shaman", "priest", "warlock", "sorcerer"]
# Long enough for both matches and the screens around them; a failing step ends the client much sooner.
CLIENT_LIMIT = 240
MATCH_SECONDS = 20
# The script presses all five slots in both matches; the server refuses a practice newcomer the spells above level 1,
# and the bots' freezes, roots and fears stop some presses of the deathmatch: 4 or 5 land in most runs, 3 at least.
MIN_OWN_SKILLS = 3


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, server, limit=20.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if server.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.1)
    return False


def check_log(text):
    """The stages the flow must have passed, in the client's own log lines; returns what is missing."""
    missing = []
    own = re.search(r"received my id (\d+)", text)
    if not own:
        return ["a login (no \"received my id\")"]
    me = own.group(1)
    stages = [
        ("the name taken", r"nickname changed to Merlin"),
        ("a practice match", r"OnWaitingForMatch ---> gameplay=PRACTICE"),
        ("a deathmatch", r"OnWaitingForMatch ---> gameplay=DEATHMATCH"),
        ("a bonus picked up by the player", r"OnBonusCollected --> who collected = %s " % me),
        ("the level the deathmatch needs", r"PLAYER LEVEL --> 4 "),
        ("the script's end", r"Input script: done"),
    ]
    for name, pattern in stages:
        if not re.search(pattern, text):
            missing.append(name)
    if len(re.findall(r"----- GAME ENDED !", text)) < 2:
        missing.append("two match ends")
    if len(re.findall(r"Input script: matches.txt:\d+: wait-text \"Play\"", text)) < 2:
        missing.append("the main menu after each match's results")
    # Casts of the player's own hero land as skill hits with the player as the caster.
    skills = set(re.findall(r"OnSkillHit %s_%s_\d+_-?\d+_(\d+)_" % (me, me), text))
    if len(skills) < MIN_OWN_SKILLS:
        missing.append("casts of %d of the player's spells (saw %d)" % (MIN_OWN_SKILLS, len(skills)))
    return missing


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--client", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--class", dest="hero_class", required=True, choices=CLASSES)
    parser.add_argument("--out", required=True)
    parser.add_argument("--window", action="store_true")
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    port = free_port()
    server = subprocess.Popen(
        [args.server, "--port", str(port), "--data", os.path.join(out, "server"), "--dev", "--fill-wait", "1",
         "--match-seconds", str(MATCH_SECONDS), "--respawn-seconds", "2", "--log-file",
         os.path.join(out, "server.log")],
        stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    try:
        if not wait_for_port(port, server):
            print("the server did not start (see %s)" % os.path.join(out, "server.log"))
            return 1
        client = [args.client, "--server", "Development", "--host", "127.0.0.1", "--port", str(port), "--debug",
                  "--profile", os.path.join(out, "profile"), "--log-file", os.path.join(out, "client.log"),
                  "--input-script", os.path.join(HERE, "login.txt"),
                  "--input-script", os.path.join(HERE, "class", args.hero_class + ".txt"),
                  "--input-script", os.path.join(HERE, "matches.txt")]
        if args.window:
            client += ["--pictures", os.path.join(out, "pictures")]
        else:
            client += ["--headless", "--fixed-dt", "0.0166667"]
        env = dict(os.environ, ALSOFT_DRIVERS=os.environ.get("ALSOFT_DRIVERS", "null"))
        if args.window:
            env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
        with open(os.path.join(out, "client.out"), "w") as log:
            try:
                code = subprocess.run(client, env=env, stdout=log, stderr=subprocess.STDOUT,
                                      timeout=CLIENT_LIMIT).returncode
            except subprocess.TimeoutExpired:
                print("%s: the client did not finish within %d s" % (args.hero_class, CLIENT_LIMIT))
                return 1
    finally:
        server.terminate()
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()

    with open(os.path.join(out, "client.log"), errors="replace") as f:
        text = f.read()
    if code != 0:
        failed = re.findall(r"Input script failed at .*", text)
        print("%s: the client exited with %d: %s" % (args.hero_class, code, failed[0] if failed else "see client.log"))
        return 1
    missing = check_log(text)
    if missing:
        print("%s: the log lacks %s" % (args.hero_class, "; ".join(missing)))
        return 1
    print("%s: every stage passed (%s)" % (args.hero_class, out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
