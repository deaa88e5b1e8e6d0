#!/usr/bin/env bash
# Starts or stops a private MariaDB server on 127.0.0.1 with its data folder in DIR.
#   scripts/mariadb.sh start DIR [PORT]   (a free port when none is given) prints the QUORIX_TEST_MYSQL_* settings to export
#   scripts/mariadb.sh stop DIR
set -euo pipefail
cmd=${1:?start|stop}
dir=$(realpath -m "${2:?data folder}")
port=${3:-}
if [ -z "$port" ]; then
  port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
fi
sock="$dir/mysqld.sock"

case "$cmd" in
start)
  mkdir -p "$dir"
  if mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; then
    port=$(cat "$dir/port")
  else
    echo "$port" >"$dir/port"
    if [ ! -d "$dir/data/mysql" ]; then
      rm -rf "$dir/data"
      mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
        --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1
    fi
    mariadbd --no-defaults --datadir="$dir/data" --socket="$sock" --pid-file="$dir/mysqld.pid" \
      --port="$port" --bind-address=127.0.0.1 --user="$(id -un)" --skip-name-resolve \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
      --innodb-buffer-pool-size=64M --log-error="$dir/error.log" </dev/null >/dev/null 2>&1 &
    for _ in $(seq 1 600); do
      mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1 && break
      sleep 0.05
    done
    mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1 || {
      echo "MariaDB did not start; see $dir/error.log" >&2; exit 1; }
    mariadb --no-defaults --socket="$sock" -uroot <<SQL
CREATE USER IF NOT EXISTS 'quorix'@'127.0.0.1' IDENTIFIED BY 'quorix-test';
GRANT ALL PRIVILEGES ON *.* TO 'quorix'@'127.0.0.1' WITH GRANT OPTION;
SQL
  fi
  echo "export QUORIX_TEST_MYSQL_HOST=127.0.0.1 QUORIX_TEST_MYSQL_PORT=$port QUORIX_TEST_MYSQL_USER=quorix QUORIX_TEST_MYSQL_PASSWORD=quorix-test"
  ;;
stop)
  if mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; then
    mariadb-admin --no-defaults --socket="$sock" -uroot shutdown || true
  fi
  ;;
*) echo "usage: $0 start|stop DIR [PORT]" >&2; exit 2 ;;
esac
