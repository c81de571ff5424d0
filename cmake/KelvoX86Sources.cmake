# A source of the kelvo library built for one x86-64 instruction set, with
# the compile options given after `definition`. The portable code sees
# `definition` only where such sources are built, and asks the processor at
# run time before calling into them.
function(kelvo_x86_source source definition)
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    return()
  endif()
  target_sources(kelvo PRIVATE ${source})
  if(ARGN)
    set_source_files_properties(${source} TARGET_DIRECTORY kelvo
                                PROPERTIES COMPILE_OPTIONS "${ARGN}")
  endif()
  target_compile_definitions(kelvo PRIVATE ${definition})
endfunction()
