#!/usr/bin/env bash
# The real thing: Prometheus and its blackbox exporter, started on loopback ports, watch the
# saved devices that `zelk-discovery targets` writes. One device listens on loopback and must
# probe as up (probe_success 1), the other refuses and must probe as down (0). The text that
# `zelk-discovery check --format prometheus` writes must pass promtool's own parser.
# Installs the two Debian packages when they are missing; exits 77 (skipped) when it cannot.
set -u
tool="$1"
skipped=77
deadline_seconds=60

missing=()
command -v prometheus >/dev/null || missing+=(prometheus)
command -v prometheus-blackbox-exporter >/dev/null || missing+=(prometheus-blackbox-exporter)
if ((${#missing[@]})); then
    echo "Installing ${missing[*]}"
    if [ "$(id -u)" -ne 0 ] ||
        ! { apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >/dev/null 2>&1; then
        echo "SKIP: cannot install ${missing[*]}"
        exit "$skipped"
    fi
fi

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do echo "--- $log"; tail -n 20 "$log"; done
    exit 1
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The device that answers: accepts and closes every connection on a loopback port.
python3 -u -c '
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(64)
print(s.getsockname()[1])
while True:
    s.accept()[0].close()
' >"$work/device.port" 2>"$work/device.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/device.port" ] && break; sleep 0.1; done
up_port="$(head -n1 "$work/device.port")"
[ -n "$up_port" ] || fail "the listening device did not start"
down_port="$(free_port)"
exporter_port="$(free_port)"
prometheus_port="$(free_port)"

cat >"$work/backup.json" <<JSON
{
  "version": "1.0",
  "exportDate": "2024-03-05T14:07:09.123",
  "groups": [{"id": "g1", "name": "Sala \"Técnica\""}],
  "equipments": [
    {"id": "e1", "customName": "Fonte", "ip": "127.0.0.1", "porta": "$up_port", "groupId": "g1",
     "createdAt": "2024-03-05T14:07:09.123", "updatedAt": "2024-03-05T14:07:09.123"},
    {"id": "e2", "customName": "PDU\\\\2", "ip": "127.0.0.1", "porta": "$down_port", "groupId": "g1",
     "createdAt": "2024-03-05T14:07:09.123", "updatedAt": "2024-03-05T14:07:09.123"}
  ]
}
JSON

"$tool" targets "$work/backup.json" >"$work/targets.json" || fail "zelk-discovery targets failed"
"$tool" check "$work/backup.json" --format prometheus --output "$work/metrics.prom"
[ $? -eq 1 ] || fail "zelk-discovery check should exit 1 with one device down"
if command -v promtool >/dev/null; then
    promtool check metrics <"$work/metrics.prom" >"$work/promtool.log" 2>&1 ||
        fail "promtool does not accept the text exposition"
fi

cat >"$work/blackbox.yml" <<YAML
modules:
  tcp_connect:
    prober: tcp
    timeout: 2s
    tcp:
      preferred_ip_protocol: ip4
YAML

cat >"$work/prometheus.yml" <<YAML
global:
  scrape_interval: 1s
  scrape_timeout: 1s
  evaluation_interval: 1s
scrape_configs:
  - job_name: zelk_equipment
    metrics_path: /probe
    params:
      module: [tcp_connect]
    file_sd_configs:
      - files: ["$work/targets.json"]
        refresh_interval: 1s
    relabel_configs:
      - source_labels: [__address__]
        target_label: __param_target
      - source_labels: [__param_target]
        target_label: instance
      - target_label: __address__
        replacement: 127.0.0.1:$exporter_port
YAML

prometheus-blackbox-exporter --config.file="$work/blackbox.yml" \
    --web.listen-address="127.0.0.1:$exporter_port" >"$work/blackbox.log" 2>&1 &
pids+=($!)
prometheus --config.file="$work/prometheus.yml" --web.listen-address="127.0.0.1:$prometheus_port" \
    --storage.tsdb.path="$work/data" >"$work/prometheus.log" 2>&1 &
pids+=($!)

# Asks the HTTP API until both devices have a probe result with the labels from the file.
python3 - "$prometheus_port" "$up_port" "$down_port" "$deadline_seconds" <<'PYTHON' || fail "Prometheus did not report probe_success 1 and 0"
import json, sys, time, urllib.request
port, up, down, deadline = sys.argv[1], sys.argv[2], sys.argv[3], time.time() + float(sys.argv[4])
wanted = {
    "127.0.0.1:" + up: ("1", "Fonte"),
    "127.0.0.1:" + down: ("0", "PDU\\2"),
}
# Straight to loopback, whatever proxy the environment names.
direct = urllib.request.build_opener(urllib.request.ProxyHandler({}))
seen = {}
while time.time() < deadline:
    try:
        url = "http://127.0.0.1:%s/api/v1/query?query=probe_success" % port
        with direct.open(url, timeout=2) as answer:
            results = json.load(answer)["data"]["result"]
        seen = {r["metric"]["instance"]: (r["value"][1], r["metric"].get("name"))
                for r in results if r["metric"].get("group") == 'Sala "Técnica"'}
        if seen == wanted:
            print("PASS: probe_success", seen)
            sys.exit(0)
    except OSError:
        pass
    time.sleep(0.5)
print("last seen:", seen, "wanted:", wanted)
sys.exit(1)
PYTHON
exit 0
