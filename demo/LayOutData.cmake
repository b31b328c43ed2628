# Copies the sample data tree (everything but the build files and the archive,
# map and sphere-grid level sources) into the executable's folder, keeping files that have not changed.
file(GLOB_RECURSE DEMO_FILES RELATIVE ${SRC} ${SRC}/*)
foreach(REL ${DEMO_FILES})
  if(REL MATCHES "^(CMakeLists\\.txt|LayOutData\\.cmake)$" OR REL MATCHES "^(archives|maps|adventure|spheregrid)/")
    continue()
  endif()
  configure_file(${SRC}/${REL} ${DST}/${REL} COPYONLY)
endforeach()
if(EXISTS ${FONT})
  configure_file(${FONT} ${DST}/Data/UIFont.ttf COPYONLY)
else()
  message(WARNING "Interface font ${FONT} is missing; install fonts-dejavu-core")
endif()
