# What TitleScript.txt's run must have written (included by RunScript.cmake).

# The dumps come from the script's clock: 0.5 s and 2 s of fixed steps, on the first map.
zd_read_json(world_start world_start.json)
zd_read_json(world world.json)
zd_expect_json("${world_start}" "Main" level)
zd_expect_json("${world}" "Main" level)
zd_expect_between("${world_start}" 0.4999 0.5001 realTimeSeconds)
zd_expect_between("${world}" 1.9999 2.0001 realTimeSeconds)
string(JSON actors GET "${world}" actorCount)
if(actors LESS 1)
  message(FATAL_ERROR "the title level has no actors:\n${world}")
endif()

# The title shows its menu from the start: the UI dumps list widgets on the viewport, and the
# script's cursor position. Once the title menu lands, this checks its entries and what the
# keys and clicks above led to.
foreach(dump ui_start ui)
  zd_read_json(json ${dump}.json)
  string(JSON widgets ERROR_VARIABLE error LENGTH "${json}" widgets)
  if(error OR widgets LESS 1)
    message(FATAL_ERROR "${dump}.json lists no widgets (${error}):\n${json}")
  endif()
  zd_expect_json("${json}" -1 widgets 0 parent)
endforeach()
zd_expect_json("${json}" 640 cursor 0)
zd_expect_json("${json}" 360 cursor 1)
