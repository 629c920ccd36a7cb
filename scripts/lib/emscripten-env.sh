# Sourced by the scripts that run Debian's emscripten. em++ runs its
# JavaScript optimiser with the system's node; where that node is not
# Debian's own, it does not look in Debian's folder of node modules (acorn
# and the rest), so the folder is named here.
if [ -d /usr/share/nodejs ]; then
  case ":${NODE_PATH:-}:" in
    *:/usr/share/nodejs:*) ;;
    *) export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} ;;
  esac
fi
