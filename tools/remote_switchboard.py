#!/usr/bin/env python3
"""The operator's switchboard: serves a switch file over HTTP on the loopback, for trying switches out.

The file is a flat JSON object of switch names to booleans, e.g. {"interstitial_store": true}. It is
read again on every request, so turning a placement on is one edit of the file and the game's next
fetch. Only 127.0.0.1 is listened on. A file that the game would refuse (not JSON, or a value that is
not a boolean) is still served as it is, so that the refusal can be tried too, with a warning here.

    python3 tools/remote_switchboard.py assets/remote/switches.json --port 8765
    # then in assets/remote/remote_config.json: "url": "http://127.0.0.1:8765/switches.json"

--throttle SECONDS answers 429 with Retry-After: SECONDS instead, to try the game's throttled path.
"""
import argparse
import http.server
import json
import sys


def check(text):
    """The first reason the game would refuse the document, or None."""
    try:
        doc = json.loads(text)
    except ValueError:
        return "the document is not JSON"
    if not isinstance(doc, dict):
        return "the document is not a JSON object of switches"
    for key, value in doc.items():
        if not isinstance(value, bool):
            return f"the switch '{key}' is not a boolean"
    return None


def make_handler(path, throttle):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if throttle is not None:
                self.send_response(429)
                self.send_header("Retry-After", str(throttle))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            try:
                with open(path, "rb") as f:
                    body = f.read()
            except OSError as e:
                self.send_error(500, f"cannot read the switch file: {e}")
                return
            problem = check(body.decode("utf-8", "replace"))
            if problem:
                print(f"warning: {path}: {problem}; the game will refuse it", file=sys.stderr)
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("switch_file")
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--throttle", type=int, metavar="SECONDS", help="answer 429 with this Retry-After")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(args.switch_file, args.throttle))
    print(f"serving {args.switch_file} at http://127.0.0.1:{server.server_address[1]}/switches.json", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
