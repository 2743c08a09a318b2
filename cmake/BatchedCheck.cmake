# The batched build (ONDRAVA_UNITY, what CI compiles) joins about a dozen source files
# of a target into one compile: names local to one file (helpers in an unnamed
# namespace, static functions, types of the same name) then meet, and collide. The
# test build finds that as well: each target's sources are read again in the very
# batches the batched build makes of them, by the compiler's front end alone
# (scripts/batched-check.sh: no code is made, and a batch read before as it is now
# passes at once), and a batch that would not compile fails the build. Read cold, the
# batches cost about a tenth of compiling their sources; building batched too would
# cost more than half as much again.

# Every target defined in `dir` and the folders below it, into `out`.
function(ondrava_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    ondrava_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A target `<target>_batched` for each target whose sources the batched build joins.
function(ondrava_batched_check)
  ondrava_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(unity ${target} UNITY_BUILD)
    # A target that is never batched says so (UNITY_BUILD OFF); the others leave it unset.
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR
       NOT unity STREQUAL "unity-NOTFOUND")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(batched)
    set(generates FALSE)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      get_source_file_property(skip ${source} DIRECTORY ${dir} SKIP_UNITY_BUILD_INCLUSION)
      if(NOT skip)
        list(APPEND batched ${source})
        get_source_file_property(generated ${source} DIRECTORY ${dir} GENERATED)
        if(generated)
          set(generates TRUE)
        endif()
      endif()
    endforeach()
    list(LENGTH batched count)
    if(count LESS 2)
      continue()
    endif()
    add_library(${target}_batched OBJECT ${batched})
    set_target_properties(${target}_batched PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE 12
      CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/scripts/batched-check.sh)
    # The target's own options with those of what it links, as its compiles see them
    # (evaluated where the target is, so that imported targets of its folder count).
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      set_property(TARGET ${target}_batched PROPERTY ${property} "$<TARGET_PROPERTY:${target},${property}>")
    endforeach()
    # A source the target generates is batched as the others are, once made.
    if(generates)
      add_dependencies(${target}_batched ${target})
    endif()
    if(type MATCHES "^(SHARED|MODULE)_LIBRARY$")
      target_compile_definitions(${target}_batched PRIVATE ${target}_EXPORTS)
    endif()
  endforeach()
endfunction()
