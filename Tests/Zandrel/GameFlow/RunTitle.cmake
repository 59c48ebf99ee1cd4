# cmake -P: runs Zandrel headless for 3 s and checks its world dump.
#   -DZANDREL=<exe> -DWORK_DIR=<scratch dir>
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(dump "${WORK_DIR}/w.json")
execute_process(
  COMMAND "${ZANDREL}" -nullrhi -fixedstep=60 -quitafter=3 "-saveddir=${WORK_DIR}/Saved" "-dumpworld=${dump}"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Zandrel exited with '${result}'\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT EXISTS "${dump}")
  message(FATAL_ERROR "no world dump was written\nstderr: ${err}")
endif()
file(READ "${dump}" json)
foreach(class ZDGameMode ZDLevel)
  string(JSON count ERROR_VARIABLE missing GET "${json}" actors ${class})
  if(missing OR NOT count EQUAL 1)
    message(FATAL_ERROR "the dump should hold one ${class}:\n${json}")
  endif()
endforeach()
# The title pauses the game: world time stops after the first frame while real time runs on.
string(JSON world_time GET "${json}" timeSeconds)
string(JSON real_time GET "${json}" realTimeSeconds)
if(real_time LESS 2.9 OR world_time GREATER 0.1)
  message(FATAL_ERROR "expected a paused title (world ${world_time} s, real ${real_time} s):\n${json}")
endif()
