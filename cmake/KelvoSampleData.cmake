# Programs find the sample archive in the folder KELVO_DATA_DIR names, else
# in share/kelvo/ reached from their own folder: the same relative way in any
# installed prefix as in the build tree, which gets a copy of the archive
# there. No build machine's path is compiled in.
set(KELVO_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/kelvo)
if(IS_ABSOLUTE "${KELVO_DATA_INSTALL_DIR}")
  set(KELVO_DATA_FROM_BIN ${KELVO_DATA_INSTALL_DIR})
else()
  file(RELATIVE_PATH KELVO_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${KELVO_DATA_INSTALL_DIR})
endif()

# kelvo_copy_sample_data(<program>): puts the archive where
# kelvo::data::SampleArchivePath() looks when the program runs from the build
# tree.
function(kelvo_copy_sample_data target)
  if(NOT IS_ABSOLUTE "${KELVO_DATA_FROM_BIN}")
    get_target_property(program_dir ${target} BINARY_DIR)
    configure_file(${PROJECT_SOURCE_DIR}/data/samples/sample.DAR
                   ${program_dir}/${KELVO_DATA_FROM_BIN}/sample.DAR COPYONLY)
  endif()
endfunction()
