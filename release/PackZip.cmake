# Packs the portable zip: cmake -DEXE=... -DREADME=... -DLICENSE=... -DTAGLIB_LICENSE=... -DZIP=... [-DSTRIP=...]
# -P PackZip.cmake
# The files lie at the zip's top, so that it can be unpacked straight into the player's folder; their names
# all start with the program's, so that none takes the place of a file of the player's. Beside the zip goes
# ZIP.sha256, the checksum to publish with the download.
foreach(var EXE README LICENSE TAGLIB_LICENSE ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PackZip.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(zip_dir "${ZIP}" DIRECTORY)
get_filename_component(zip_name "${ZIP}" NAME)
set(stage "${zip_dir}/stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")
configure_file("${EXE}" "${stage}/VeltraPlaylist.exe" COPYONLY)
# The program goes without the symbols and the debug sections the static runtime brings (about 0.9 MB).
if(STRIP)
  execute_process(COMMAND "${STRIP}" --strip-all "${stage}/VeltraPlaylist.exe" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not strip ${stage}/VeltraPlaylist.exe")
  endif()
endif()
configure_file("${README}" "${stage}/VeltraPlaylist-README.txt" COPYONLY)
configure_file("${LICENSE}" "${stage}/VeltraPlaylist-LICENSE.txt" COPYONLY)
configure_file("${TAGLIB_LICENSE}" "${stage}/VeltraPlaylist-TagLib-LICENSE.txt" COPYONLY)

# In the format sha256sum -c and most checksum tools read: hash, space, star (binary), name; CR LF for Notepad.
set(sums "")
foreach(name VeltraPlaylist.exe VeltraPlaylist-README.txt VeltraPlaylist-LICENSE.txt VeltraPlaylist-TagLib-LICENSE.txt)
  file(SHA256 "${stage}/${name}" hash)
  string(APPEND sums "${hash} *${name}\r\n")
endforeach()
file(WRITE "${stage}/VeltraPlaylist-SHA256.txt" "${sums}")

file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip VeltraPlaylist.exe
                        VeltraPlaylist-README.txt VeltraPlaylist-LICENSE.txt VeltraPlaylist-TagLib-LICENSE.txt
                        VeltraPlaylist-SHA256.txt
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not write ${ZIP}")
endif()
file(REMOVE_RECURSE "${stage}")
file(SHA256 "${ZIP}" zip_hash)
file(WRITE "${ZIP}.sha256" "${zip_hash} *${zip_name}\n")
message(STATUS "Packed ${ZIP}")
