#!/bin/sh
# A stand-in for the plug-in host's scan mode: what it does is chosen by the
# name of the plug-in file it is given ("scan" PATH).
[ "$1" = scan ] || exit 64
[ -n "$FAKE_SCAN_LOG" ] && echo "$2" >> "$FAKE_SCAN_LOG"
case "$(basename "$2")" in
  noise*) echo "loading the plugin"; echo '{"plugins":[]}' ;;
  two*) echo '{"plugins":[{"format":"clap","id":"a","name":"A","vendor":"V","version":"1","instrument":true}]}'
        echo '{"failed":"second"}' ;;
  answer-then-3*) echo "about to fail" >&2; echo '{"plugins":[]}'; exit 3 ;;
  segv*) echo "going down" >&2; kill -SEGV $$ ;;
  forever*) exec sleep 30 ;;
  silent*) exit 0 ;;
  flood*) head -c 300000000 /dev/zero | tr '\0' 'f'; echo '{"plugins":[]}' ;;
  both*) echo '{"plugins":[], "failed":"x"}' ;;
  failed*) echo '{"failed":"The file holds no plugin of a known kind."}' ;;
  grandchild*)
    # A process of the plug-in's that keeps standard output open (the test
    # ends it).
    sleep 600 &
    echo $! > "$2.pid"
    echo '{"plugins":[]}' ;;
  stderr-25*) i=1; while [ $i -le 25 ]; do echo "line $i" >&2; i=$((i+1)); done; exit 5 ;;
  stderr-open*)
    sleep 2 >/dev/null &
    echo $! > "$2.pid"
    exit 4 ;;
  *) echo '{"plugins":[{"format":"clap","id":"x","name":"X","vendor":"V","version":"1","instrument":false}]}' ;;
esac
