#!/usr/bin/env python3
"""Kills the real server in the middle of matches and checks that every client comes back.

A few headless clients play deathmatches by themselves on a real server with short matches. Each run waits until
every client has finished a match since the last restart (so that something was paid and acknowledged) and is in
the middle of the next one (or, when they have not met in one match for a while, at least one client is), kills the server with SIGKILL, checks that every client is back at "connecting",
starts the server again on the same data after a random while, and checks that every client logs in again within the bound and starts
a new match, and that no profile value the server had told a client before the kill went backwards.

The server answers only after its commit: an end of match is stored before its results and profile go out, so the
last profile a client logged before the kill is the floor of what it must find after the restart.
"""

import argparse
import datetime
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

LOGIN_BOUND_SECONDS = 7.0
ALL_IN_MATCH_SECONDS = 40.0
POLL_SECONDS = 0.05

LISTENING = "Listening on"
CONNECTING = "OnClientReconnect"
LOGGED_IN = "Show menu -> UIMain"
MATCH_STARTED = "PlayMusicInternal ---> battle"
MATCH_ENDED = "----- GAME ENDED !"
NEW_ACCOUNT = "new account "

STAMP = re.compile(r"^\[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})\]")
LEVEL = re.compile(r"PLAYER LEVEL --> (\d+) exp (\d+)/")
STATS = re.compile(r"player stats = ([0-9$]*)")



def end_process(process):
    """Asks a process to end, and kills it if it has not within 10 s."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()

class RunFailed(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def read_lines(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def stamp_of(line):
    m = STAMP.match(line)
    return datetime.datetime.strptime(m.group(1), "%Y-%m-%d %H:%M:%S.%f") if m else None


def wait_for(what, predicate, timeout, alive=None):
    deadline = time.monotonic() + timeout
    while True:
        if alive:
            alive()
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise RunFailed(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL_SECONDS)


class Profile:
    """What the server last told a client about its account: level and experience, then the counters."""

    def __init__(self, level, exp, stats):
        self.level, self.exp, self.stats = level, exp, stats

    def lost_against(self, newer):
        """The values this profile holds that the newer one no longer does."""
        lost = []
        if (newer.level, newer.exp) < (self.level, self.exp):
            lost.append(f"level {self.level} exp {self.exp} became level {newer.level} exp {newer.exp}")
        for i, (old, new) in enumerate(zip(self.stats, newer.stats)):
            if new < old:
                lost.append(f"counter {i} went from {old} to {new}")
        if len(newer.stats) < len(self.stats):
            lost.append("counters are missing")
        return lost

    def __str__(self):
        return f"level {self.level} exp {self.exp} counters {'$'.join(map(str, self.stats))}"


class Client:
    def __init__(self, binary, folder, port):
        self.log = os.path.join(folder, "client.log")
        self.out = open(os.path.join(folder, "client.out"), "w")
        self.process = subprocess.Popen(
            [binary, "--headless", "--bot-session", "--bot-reconnect", "--port", str(port), "--profile",
             os.path.join(folder, "profile"), "--log-file", self.log],
            stdout=self.out, stderr=subprocess.STDOUT)
        self.mark = 0

    def lines(self):
        return read_lines(self.log)[self.mark:]

    def set_mark(self):
        self.mark += len(self.lines())

    def check_alive(self):
        if self.process.poll() is not None:
            raise RunFailed(f"client {self.log} exited with {self.process.returncode}")

    def last_of(self, text):
        lines = self.lines()
        for i in range(len(lines) - 1, -1, -1):
            if text in lines[i]:
                return i
        return -1

    def first_of(self, text):
        for i, line in enumerate(self.lines()):
            if text in line:
                return i, line
        return -1, None

    def in_match(self):
        started = self.last_of(MATCH_STARTED)
        return started >= 0 and started > self.last_of(MATCH_ENDED)

    def ended_matches(self):
        return sum(MATCH_ENDED in line for line in self.lines())

    def profiles(self):
        """Every profile the client logged since the mark, oldest first."""
        found = []
        level = None
        for line in self.lines():
            m = LEVEL.search(line)
            if m:
                level = (int(m.group(1)), int(m.group(2)))
                continue
            m = STATS.search(line)
            if m and level:
                stats = [int(v) for v in m.group(1).split("$") if v]
                found.append(Profile(level[0], level[1], stats))
                level = None
        return found

    def stop(self):
        end_process(self.process)
        self.out.close()


class Server:
    def __init__(self, binary, folder, port, args):
        self.binary, self.folder, self.port, self.args = binary, folder, port, args
        self.process = None
        self.starts = 0

    def log(self, start=None):
        return os.path.join(self.folder, f"server-{self.starts if start is None else start}.log")

    def start(self):
        self.starts += 1
        self.out = open(os.path.join(self.folder, f"server-{self.starts}.out"), "w")
        self.process = subprocess.Popen(
            [self.binary, "--port", str(self.port), "--data", os.path.join(self.folder, "data"), "--dev",
             "--fill-wait", str(self.args.fill_wait), "--match-seconds", str(self.args.match_seconds), "--respawn-seconds", "1",
             "--log-file", self.log()],
            stdout=self.out, stderr=subprocess.STDOUT)
        line = wait_for("the server to listen", lambda: next(
            (l for l in read_lines(self.log()) if LISTENING in l), None), 20, self.check_alive)
        return stamp_of(line)

    def check_alive(self):
        if self.process.poll() is not None:
            raise RunFailed(f"server exited with {self.process.returncode}")

    def kill(self):
        self.process.kill()
        self.process.wait()
        self.out.close()

    def stop(self):
        if self.process and self.process.poll() is None:
            end_process(self.process)
            self.out.close()

    def new_accounts(self):
        return sum(NEW_ACCOUNT in line for s in range(1, self.starts + 1) for line in read_lines(self.log(s)))


class Loop:
    def __init__(self, args, folder):
        self.args = args
        self.folder = folder
        self.generation = 0
        self.server = None
        self.clients = []

    def begin(self):
        """A fresh server data folder and fresh clients, each with its own profile."""
        self.end()
        self.generation += 1
        base = os.path.join(self.folder, f"set-{self.generation}")
        os.makedirs(base)
        port = self.args.port or free_port()
        self.server = Server(self.args.server, base, port, self.args)
        self.server.start()
        self.clients = []
        for i in range(self.args.clients):
            folder = os.path.join(base, f"client-{i + 1}")
            os.makedirs(folder)
            self.clients.append(Client(self.args.client, folder, port))
        wait_for("every client to log in", lambda: all(c.last_of(LOGGED_IN) >= 0 for c in self.clients), 30,
                 self.check_alive)

    def end(self):
        for client in self.clients:
            client.stop()
        if self.server:
            self.server.stop()
        self.clients = []

    def check_alive(self):
        for client in self.clients:
            client.check_alive()

    def run(self):
        """One kill and return; the figures of the run, or RunFailed."""
        clients = self.clients
        ended_before = [c.ended_matches() for c in clients]
        wait_for("every client to finish a match", lambda: all(
            c.ended_matches() > n for c, n in zip(clients, ended_before)), 120, self.check_alive)

        # A random moment into a match: every client's when they share one, otherwise at least one client's (the
        # others are then in the menus or matchmaking, which must come back as well).
        all_deadline = time.monotonic() + ALL_IN_MATCH_SECONDS

        def ready():
            if time.monotonic() < all_deadline:
                return all(c.in_match() for c in clients)
            return any(c.in_match() for c in clients)

        while True:
            wait_for("a client to be in a match", ready, ALL_IN_MATCH_SECONDS + 60, self.check_alive)
            time.sleep(random.uniform(0.2, 2.0))
            if ready():
                break
        in_match = sum(c.in_match() for c in clients)
        acknowledged = [c.profiles()[-1] for c in clients]
        self.server.kill()
        killed_at = time.monotonic()
        for client in clients:
            client.set_mark()

        wait_for('every client to be back at "connecting"', lambda: all(
            c.last_of(CONNECTING) >= 0 for c in clients), 20, self.check_alive)
        noticed = time.monotonic() - killed_at
        # The server stays away for a while of any length, so that its return meets every phase of the retries.
        time.sleep(random.uniform(0.0, self.args.max_away))

        back_at = self.server.start()
        logins = []
        for client in clients:
            line = wait_for("every client to log in again", lambda: client.first_of(LOGGED_IN)[1],
                            LOGIN_BOUND_SECONDS + 5, self.check_alive)
            logins.append((stamp_of(line) - back_at).total_seconds())
        slowest = max(logins)
        if slowest > LOGIN_BOUND_SECONDS:
            raise RunFailed(f"a client logged in again {slowest:.2f} s after the server's return")

        for client, before in zip(clients, acknowledged):
            after = client.profiles()
            if not after:
                raise RunFailed(f"client {client.log} logged in without a profile")
            lost = before.lost_against(after[0])
            if lost:
                raise RunFailed(f"client {client.log} lost what was acknowledged ({before}): {'; '.join(lost)}")
        if self.server.new_accounts() != len(clients):
            raise RunFailed(f"{self.server.new_accounts()} accounts were made for {len(clients)} clients")

        wait_for("every client to start a new match", lambda: all(c.last_of(MATCH_STARTED) >= 0 for c in clients),
                 60, self.check_alive)
        return noticed, slowest, acknowledged, in_match


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--client", required=True, help="the vornith binary")
    parser.add_argument("--server", required=True, help="the vornith-server binary")
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--clients", type=int, default=3)
    # The fill wait spans the spread of the clients' requests, so they share one match and are in it at once;
    # with a shorter one each may play alone, out of step with the others.
    parser.add_argument("--match-seconds", type=int, default=15)
    parser.add_argument("--fill-wait", type=float, default=8.0)
    parser.add_argument("--max-away", type=float, default=12.0,
                        help="the server is started again up to this many seconds after the clients noticed")
    parser.add_argument("--port", type=int, default=0, help="0: a free one")
    parser.add_argument("--work", help="folder for logs and data (default: a temporary one, removed when all pass)")
    args = parser.parse_args()

    # A stopped loop still stops the programs it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGINT, signal.default_int_handler)
    folder = args.work or tempfile.mkdtemp(prefix="vornith-killloop-")
    os.makedirs(folder, exist_ok=True)
    loop = Loop(args, folder)
    passed = 0
    try:
        loop.begin()
        for n in range(1, args.runs + 1):
            try:
                noticed, slowest, acknowledged, in_match = loop.run()
                passed += 1
                print(f"run {n}: passed; killed with {in_match} of {args.clients} clients in a match; connecting "
                      f"{noticed:.2f} s after the kill, logged in again "
                      f"{slowest:.2f} s after the return; kept {acknowledged[0]}", flush=True)
            except RunFailed as e:
                print(f"run {n}: FAILED: {e} (logs in {loop.server.folder})", flush=True)
                loop.begin()
    except RunFailed as e:
        print(f"the loop could not start: {e} (logs in {folder})", flush=True)
    finally:
        loop.end()
    print(f"runs passed: {passed} of {args.runs}", flush=True)
    if passed == args.runs and not args.work:
        shutil.rmtree(folder, ignore_errors=True)
    return 0 if passed == args.runs else 1


if __name__ == "__main__":
    sys.exit(main())
