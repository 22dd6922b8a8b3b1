! The first column of a WAMIT numeric file as Fortran writes it: each
! command-line argument, read list-directed as a double-precision value,
! written with E14.6 on a line of its own.
program wamit_first_column_oracle
  implicit none
  double precision :: v
  character(len=64) :: arg
  integer :: i

  do i = 1, command_argument_count()
    call get_command_argument(i, arg)
    read (arg, *) v
    write (*, '(E14.6)') v
  end do
end program wamit_first_column_oracle
